#include "platform/SineCosine.h"

#include <cmath>

#include "platform/SineCosineKernel.h"

namespace lumora {

namespace trig {

const double kTable[(kLastRow + 1) * 4] = {
#include "platform/SineCosineTable.inc"
};

void fromLibrary(Wanted wanted, double angle, double* sine, double* cosine) {
  switch (wanted) {
    case Wanted::Both: return ::sincos(angle, sine, cosine);
    case Wanted::Sine: *sine = std::sin(angle); return;
    case Wanted::Cosine: *cosine = std::cos(angle); return;
  }
}

}  // namespace trig

namespace {

using trig::Wanted;

void run(TrigLanes lanes, Wanted wanted, const double* angles, std::size_t count, double* sines, double* cosines) {
  const int width = static_cast<int>(lanes);
  const std::size_t inVectors = count - count % static_cast<std::size_t>(width);
#if LUMORA_X86_VECTORS
  if (lanes == TrigLanes::Eight) trig::runOnEightLanes(wanted, angles, inVectors, sines, cosines);
  if (lanes == TrigLanes::Four) trig::runOnFourLanes(wanted, angles, inVectors, sines, cosines);
#endif
  for (std::size_t k = lanes == TrigLanes::One ? 0 : inVectors; k < count; ++k)
    trig::fromLibrary(wanted, angles[k], sines ? sines + k : nullptr, cosines ? cosines + k : nullptr);
}

}  // namespace

TrigLanes widestTrigLanes() {
#if LUMORA_X86_VECTORS
  static const TrigLanes widest = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq")
                                      ? TrigLanes::Eight
                                  : __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? TrigLanes::Four
                                                                                                     : TrigLanes::One;
  return widest;
#else
  return TrigLanes::One;
#endif
}

void sinesAndCosines(const double* angles, std::size_t count, double* sines, double* cosines, TrigLanes lanes) {
  run(lanes, Wanted::Both, angles, count, sines, cosines);
}

void sinesOf(const double* angles, std::size_t count, double* sines, TrigLanes lanes) {
  run(lanes, Wanted::Sine, angles, count, sines, nullptr);
}

void cosinesOf(const double* angles, std::size_t count, double* cosines, TrigLanes lanes) {
  run(lanes, Wanted::Cosine, angles, count, nullptr, cosines);
}

}  // namespace lumora
