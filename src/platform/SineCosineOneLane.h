// The sine-and-cosine kernel's operations on one double, and one angle
// through it: compiled for any processor (fma from std::fma, in hardware or
// the C library's software) and for those with FMA (the instruction itself).
// An fma rounds once on any IEEE-754 machine, as do the others here, so both
// give the same doubles. Builtins only, like the kernel: nothing inline of
// the standard library is compiled twice for different processors.
#pragma once

#include <cstdint>

#include "platform/SineCosineKernel.h"

namespace lumora::trig {

// Fused::fma(a, b, c): a b + c, rounded once.
template <class Fused>
struct OneLaneTrig {
  static constexpr int kLanes = 1;
  using V = double;
  using I = std::int64_t;
  using M = bool;

  static I bits(V x) { return __builtin_bit_cast(I, x); }

  static V all(double x) { return x; }
  static V add(V a, V b) { return a + b; }
  static V sub(V a, V b) { return a - b; }
  static V mul(V a, V b) { return a * b; }
  static V fma(V a, V b, V c) { return Fused::fma(a, b, c); }
  static V fnma(V a, V b, V c) { return Fused::fma(-a, b, c); }
  static V fms(V a, V b, V c) { return Fused::fma(a, b, -c); }
  static V negated(V x) { return -x; }
  static V magnitude(V x) { return __builtin_fabs(x); }
  static V withSignOf(V size, V sign) { return __builtin_copysign(size, sign); }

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

// The kernel's steps, and the library's rules where the steps do not hold:
// near zero sin x = x and cos x = 1 before the steps would round to them, an
// angle that is not finite has neither.
template <class Fused>
void oneAngleBy(Wanted wanted, double angle, double* sine, double* cosine) {
  using S = OneLaneTrig<Fused>;
  using K = Kernel<S>;
  const auto word = S::upperWord(angle);
  if (word >= kNotFinite) {
    if (sine) *sine = angle - angle;
    if (cosine) *cosine = angle - angle;
    return;
  }
  double s, c;
  K::sineAndCosine(K::reduced(angle, wanted != Wanted::Sine), angle, s, c);
  const bool sineIsAngle = wanted == Wanted::Sine ? word < kTinyBelow : word < kCosineOneBelow;
  if (sineIsAngle) s = angle;
  if (word < kCosineOneBelow) c = 1;
  if (sine) *sine = s;
  if (cosine) *cosine = c;
}

}  // namespace lumora::trig
