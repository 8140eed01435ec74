#include "platform/SineCosine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/SineCosineKernel.h"

namespace lumora {

namespace trig {

const double kTable[(kLastRow + 1) * 4] = {
#include "platform/SineCosineTable.inc"
};

namespace {

// The kernel's operations on one double. std::fma rounds once on any
// IEEE-754 machine, in hardware or in the C library's software: it is
// exact by the standard, as are the others here.
struct OneLaneTrig {
  static constexpr int kLanes = 1;
  using V = double;
  using I = std::int64_t;
  using M = bool;

  static I bits(V x) { return std::bit_cast<I>(x); }

  static V all(double x) { return x; }
  static V add(V a, V b) { return a + b; }
  static V sub(V a, V b) { return a - b; }
  static V mul(V a, V b) { return a * b; }
  static V fma(V a, V b, V c) { return std::fma(a, b, c); }
  static V fnma(V a, V b, V c) { return std::fma(-a, b, c); }
  static V fms(V a, V b, V c) { return std::fma(a, b, -c); }
  static V negated(V x) { return -x; }
  static V magnitude(V x) { return std::fabs(x); }
  static V withSignOf(V size, V sign) { return std::copysign(size, sign); }

  static V choose(M where, V in, V out) { return where ? in : out; }
  static M less(V a, V b) { return a < b; }
  static M lessOrEqual(V a, V b) { return a <= b; }
  static M notMask(M m) { return !m; }
  static M andNot(M a, M b) { return !a && b; }
  static M andMask(M a, M b) { return a && b; }
  static M orMask(M a, M b) { return a || b; }
  static M xorMask(M a, M b) { return a != b; }
  static unsigned laneBits(M m) { return m ? 1u : 0u; }

  static I upperWord(V x) { return static_cast<I>(static_cast<std::uint64_t>(bits(magnitude(x))) >> 32); }
  static M wordBelow(I word, int bound) { return word < bound; }
  static M bitSet(V x, long long bit) { return (bits(x) & bit) == bit; }

  static I tableIndex(V rounded, long long last) {
    const I row = bits(rounded) & 0xffffffff;
    return (row > last ? last : row) * 4;
  }
  static V gather(const double* base, I index) { return base[index]; }
};

using OneLaneKernel = Kernel<OneLaneTrig>;

}  // namespace

// The kernel's steps, and the library's rules where the steps do not hold:
// near zero sin x = x and cos x = 1 before the steps would round to them, an
// angle that is not finite has neither.
void oneAngle(Wanted wanted, double angle, double* sine, double* cosine) {
  const auto word = OneLaneTrig::upperWord(angle);
  if (word >= kNotFinite) {
    if (sine) *sine = angle - angle;
    if (cosine) *cosine = angle - angle;
    return;
  }
  double s, c;
  OneLaneKernel::sineAndCosine(OneLaneKernel::reduced(angle, wanted != Wanted::Sine), angle, s, c);
  const bool sineIsAngle = wanted == Wanted::Sine ? word < kTinyBelow : word < kCosineOneBelow;
  if (sineIsAngle) s = angle;
  if (word < kCosineOneBelow) c = 1;
  if (sine) *sine = s;
  if (cosine) *cosine = c;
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
    trig::oneAngle(wanted, angles[k], sines ? sines + k : nullptr, cosines ? cosines + k : nullptr);
}

TrigLanes lanesAskedFor() {
  const char* asked = std::getenv("LUMORA_VECTOR_LANES");
  const std::string_view width = asked ? asked : "";
  if (width == "1") return TrigLanes::One;
  if (width == "4") return TrigLanes::Four;
  return TrigLanes::Eight;
}

}  // namespace

TrigLanes processorLanes() {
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

TrigLanes vectorLanes() {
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
