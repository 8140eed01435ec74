/*
 * Computes sines and cosines of single angles or arrays, choosing a lane width once per process:
 * LUMORA_VECTOR_LANES asks for 1 or 4, anything else for 8, capped by what the processor supports.
 * For arrays, the whole vectors go to the wide kernels and the remaining angles go one at a time.
 */
#include "platform/SineCosine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/SineCosineKernel.h"
#include "platform/SineCosineOneLane.h"

namespace lumora {

namespace trig {

// Four values for each of the rows 0 to kLastRow, filled from the included data.
const double kTable[(kLastRow + 1) * 4] = {
#include "platform/SineCosineTable.inc"
};

// std::fma: the processor's instruction or the C library's software.
struct FusedBySoftwareOrHardware {
  static double fma(double a, double b, double c) { return std::fma(a, b, c); }
};

// On a processor with FMA its instruction, elsewhere (and where
// LUMORA_VECTOR_LANES=1 asks for the one lane) std::fma.
void oneAngle(Wanted wanted, double angle, double* sine, double* cosine) {
#if LUMORA_X86_VECTORS
  // Decided once, from the same lane choice as the arrays.
  static const bool fusedHere = vectorLanes() != TrigLanes::One;
  if (fusedHere) return oneAngleWithFma(wanted, angle, sine, cosine);
#endif
  oneAngleBy<FusedBySoftwareOrHardware>(wanted, angle, sine, cosine);
}

}  // namespace trig

namespace {

using trig::Wanted;

void run(TrigLanes lanes, Wanted wanted, const double* angles, std::size_t count, double* sines, double* cosines) {
  const int width = static_cast<int>(lanes);
  // With 21 angles, eight lanes handle 16 and the last 5 go singly; four lanes handle 20 and one
  // goes singly.
  const std::size_t inVectors = count - count % static_cast<std::size_t>(width);
#if LUMORA_X86_VECTORS
  if (lanes == TrigLanes::Eight) trig::runOnEightLanes(wanted, angles, inVectors, sines, cosines);
  if (lanes == TrigLanes::Four) trig::runOnFourLanes(wanted, angles, inVectors, sines, cosines);
#endif
  // The one-lane choice computes every angle, including the tail, with std::fma and never with the
  // FMA-instruction route.
  if (lanes == TrigLanes::One) {
    for (std::size_t k = 0; k < count; ++k)
      trig::oneAngleBy<trig::FusedBySoftwareOrHardware>(wanted, angles[k], sines ? sines + k : nullptr,
                                                        cosines ? cosines + k : nullptr);
    return;
  }
  for (std::size_t k = inVectors; k < count; ++k)
    trig::oneAngle(wanted, angles[k], sines ? sines + k : nullptr, cosines ? cosines + k : nullptr);
}

TrigLanes lanesAskedFor() {
  const char* asked = std::getenv("LUMORA_VECTOR_LANES");
  const std::string_view width = asked ? asked : "";
  if (width == "1") return TrigLanes::One;
  if (width == "4") return TrigLanes::Four;
  // An unset, empty or other value asks for eight, which vectorLanes then caps.
  return TrigLanes::Eight;
}

}  // namespace

TrigLanes processorLanes() {
#if LUMORA_X86_VECTORS
  // Eight lanes need both avx512f and avx512dq; four need avx2 and fma.
  static const TrigLanes widest = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq")
                                      ? TrigLanes::Eight
                                  : __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? TrigLanes::Four
                                                                                                     : TrigLanes::One;
  return widest;
#else
  return TrigLanes::One;
#endif
}

TrigLanes vectorLanes() {
  // The enum's integer value is its lane count, so the minimum picks the narrower choice: eight
  // asked on a machine with AVX2 and FMA only gives four.
  static const TrigLanes lanes = static_cast<TrigLanes>(
      std::min(static_cast<int>(lanesAskedFor()), static_cast<int>(processorLanes())));
  return lanes;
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

// The single-angle calls follow the lane choice only in using the FMA instruction or std::fma.
SineAndCosine sineAndCosineOf(double angle) {
  SineAndCosine out;
  trig::oneAngle(Wanted::Both, angle, &out.sine, &out.cosine);
  return out;
}

double sineOf(double angle) {
  double sine;
  trig::oneAngle(Wanted::Sine, angle, &sine, nullptr);
  return sine;
}

double cosineOf(double angle) {
  double cosine;
  trig::oneAngle(Wanted::Cosine, angle, nullptr, &cosine);
  return cosine;
}

}  // namespace lumora
