// The sine and cosine of a vector of angles, written once for any vector
// width, one lane included: S supplies the vector of doubles (V), of 64-bit
// integers (I), a mask of lanes (M) and the operations on them, each
// multiplication and addition rounded where the steps say (fma: once).
// Included by the files compiled for each instruction set; it uses nothing
// of the standard library, whose inline functions must not be compiled for
// one processor and run on another.
#pragma once

#include <cstddef>

namespace lumora::trig {

enum class Wanted { Both, Sine, Cosine };

// One angle, for what is wanted, on one lane (compiled for any processor):
// also the angles the vectors leave over (tiny, huge, not finite), whose
// values take rules of their own.
void oneAngle(Wanted wanted, double angle, double* sine, double* cosine);

// sin and cos at k/128 for k = 0 to kLastRow, each split into the nearest
// double and a remainder, in rows of four: sin, rest, cos, rest.
inline constexpr long long kLastRow = 109;
extern const double kTable[(kLastRow + 1) * 4];

// The polynomials' coefficients and the reduction's constants (hex, so that
// they are these doubles and no others).
inline constexpr double kSin3 = -0x1.5555555555515p-3, kSin5 = 0x1.11110e829872fp-7;  // between table points
inline constexpr double kCos2 = 0x1.0p-1, kCos4 = -0x1.5555555555535p-5, kCos6 = 0x1.6c16bedd9e239p-10;
inline constexpr double kTaylor1 = -0x1.5555555555555p-3, kTaylor2 = 0x1.1111111110ecep-7,  // near zero
    kTaylor3 = -0x1.a01a019db08b8p-13, kTaylor4 = 0x1.71de27b9a7ed9p-19, kTaylor5 = -0x1.addffc2fcdf59p-26;
inline constexpr double kTaylorBelow = 0x1.020c49ba5e354p-3;  // 0.126
inline constexpr double kTableBig = 0x1.8p45;                 // adding it rounds to a multiple of 1/128
inline constexpr double kHalfPi = 0x1.921fb54442d18p0, kHalfPiRest = 0x1.1a62633145c07p-54;
inline constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1, kToInteger = 0x1.8p52;
inline constexpr double kHalfPi1 = 0x1.921fb58000000p0, kHalfPi2 = -0x1.dde973c000000p-27,  // pi/2 in four parts
    kHalfPi3 = -0x1.cb3b398000000p-55, kHalfPi4 = -0x1.d747f23e32ed7p-83;

// The ranges, by the upper 32 bits of |x|.
inline constexpr int kCosineOneBelow = 0x3e400000;   // 2^-27: cos x = 1 (sincos: and sin x = x)
inline constexpr int kTinyBelow = 0x3e500000;        // 2^-26: sin x = x; left to oneAngle
inline constexpr int kNearZeroBelow = 0x3feb6000;    // 0.855469: the table directly
inline constexpr int kNearHalfPiBelow = 0x400368fd;  // 2.426265: from pi/2 - |x|
inline constexpr int kReducedBelow = 0x419921fb;     // 105414350: reduced by multiples of pi/2; beyond, left to oneAngle
inline constexpr int kNotFinite = 0x7ff00000;

template <class S>
struct Kernel {
  using V = typename S::V;
  using M = typename S::M;

  // An angle as a + da, |a| at most about 0.86, and the table's row nearest |a|.
  struct NearTablePoint {
    V a, da;
    V sin, sinRest, cos, cosRest;  // at the table point
    V offset;                      // |a| less the table point
  };

  static NearTablePoint nearTablePoint(V a, V da) {
    NearTablePoint p;
    p.a = a, p.da = da;
    const V size = S::magnitude(a);
    const V rounded = S::add(size, S::all(kTableBig));
    p.offset = S::sub(size, S::sub(rounded, S::all(kTableBig)));
    // The row is the low word of the rounded sum, kept inside the table for the lanes left over.
    const auto index = S::tableIndex(rounded, kLastRow);
    p.sin = S::gather(kTable, index);
    p.sinRest = S::gather(kTable + 1, index);
    p.cos = S::gather(kTable + 2, index);
    p.cosRest = S::gather(kTable + 3, index);
    return p;
  }

  // sin(a + da).
  static V sineNear(const NearTablePoint& p) {
    // Near zero, the Taylor series.
    const V aa = S::mul(p.a, p.a);
    const V series = S::fma(
        S::fma(S::fma(S::fma(S::all(kTaylor5), aa, S::all(kTaylor4)), aa, S::all(kTaylor3)), aa, S::all(kTaylor2)), aa,
        S::all(kTaylor1));
    const V taylor = S::add(p.a, S::fma(aa, S::fms(series, p.a, S::mul(S::all(0.5), p.da)), p.da));

    // Elsewhere the table point, turned by the offset.
    const V x = p.offset;
    const V dx = S::choose(S::lessOrEqual(p.a, S::all(0)), S::negated(p.da), p.da);
    const V xx = S::mul(x, x);
    const V s = S::add(S::fma(S::mul(xx, x), S::fma(xx, S::all(kSin5), S::all(kSin3)), dx), x);
    const V c = S::fma(dx, x, S::mul(xx, S::fma(S::fma(xx, S::all(kCos6), S::all(kCos4)), xx, S::all(kCos2))));
    const V correction = S::fma(s, p.cos, S::fnma(c, p.sin, S::fma(s, p.cosRest, p.sinRest)));
    const V turned = S::withSignOf(S::add(correction, p.sin), p.a);

    return S::choose(S::less(S::magnitude(p.a), S::all(kTaylorBelow)), taylor, turned);
  }

  // cos(a + da).
  static V cosineNear(const NearTablePoint& p) {
    const V dx = S::choose(S::less(p.a, S::all(0)), S::negated(p.da), p.da);
    const V x = S::add(p.offset, dx);
    const V xx = S::mul(x, x);
    const V s = S::fma(S::mul(x, xx), S::fma(xx, S::all(kSin5), S::all(kSin3)), x);
    const V c = S::mul(xx, S::fma(S::fma(xx, S::all(kCos6), S::all(kCos4)), xx, S::all(kCos2)));
    const V correction = S::fnma(s, p.sin, S::fnma(c, p.cos, S::fnma(s, p.sinRest, p.cosRest)));
    return S::add(correction, p.cos);
  }

  // Angles as a + da near zero, with the quarter turns they were reduced by
  // (odd: one or three; second: two or three).
  struct Reduced {
    V a, da;
    M odd, second, nearHalfPi;
    unsigned oneLaneAngles;  // bit k set: lane k is left to oneAngle (tiny, huge, not finite)
  };

  // halfPiSplit: near pi/2, sincos takes pi/2 - |x| in two parts, sin in
  // one (with the rest of pi/2 as da).
  static Reduced reduced(V x, bool halfPiSplit) {
    const auto word = S::upperWord(x);
    const M nearZero = S::wordBelow(word, kNearZeroBelow);
    const M nearHalfPi = S::andNot(nearZero, S::wordBelow(word, kNearHalfPiBelow));
    const M leftOver = S::orMask(S::wordBelow(word, kTinyBelow), S::notMask(S::wordBelow(word, kReducedBelow)));

    // Beyond: x less n quarter turns, pi/2 in four parts.
    const V t = S::fma(x, S::all(kTwoOverPi), S::all(kToInteger));
    const V xn = S::sub(t, S::all(kToInteger));
    const V y = S::fnma(xn, S::all(kHalfPi2), S::fnma(xn, S::all(kHalfPi1), x));
    const V t2 = S::fnma(xn, S::all(kHalfPi3), y);
    const V db = S::fnma(xn, S::all(kHalfPi3), S::sub(y, t2));
    const V b = S::fnma(xn, S::all(kHalfPi4), t2);
    const V farDa = S::add(db, S::fnma(xn, S::all(kHalfPi4), S::sub(t2, b)));

    // Near pi/2: pi/2 - |x|.
    const V fromHalfPi = S::sub(S::all(kHalfPi), S::magnitude(x));
    V halfPiA = fromHalfPi, halfPiDa = S::all(kHalfPiRest);
    if (halfPiSplit) {
      halfPiA = S::add(fromHalfPi, S::all(kHalfPiRest));
      halfPiDa = S::add(S::sub(fromHalfPi, halfPiA), S::all(kHalfPiRest));
    }

    Reduced r;
    r.a = S::choose(nearZero, x, S::choose(nearHalfPi, halfPiA, b));
    r.da = S::choose(nearZero, S::all(0), S::choose(nearHalfPi, halfPiDa, farDa));
    const M far = S::notMask(S::orMask(nearZero, nearHalfPi));
    r.odd = S::andMask(far, S::bitSet(t, 1));
    r.second = S::andMask(far, S::bitSet(t, 2));
    r.nearHalfPi = nearHalfPi;
    r.oneLaneAngles = S::laneBits(leftOver);
    return r;
  }

  // Beyond the table the quarter turn n makes the sine and cosine: n = 1
  // or 2 turns a round first; odd n swaps sine and cosine; n & 2 turns the
  // cosine's sign. Near pi/2: sin x = cos(pi/2 - |x|) with x's sign, cos x =
  // sin(pi/2 - |x|).
  static void sineAndCosine(const Reduced& r, V x, V& sine, V& cosine) {
    const M turnRound = S::xorMask(r.odd, r.second);
    const NearTablePoint p = nearTablePoint(S::choose(turnRound, S::negated(r.a), r.a),
                                            S::choose(turnRound, S::negated(r.da), r.da));
    const V sineNearA = sineNear(p);
    V cosineNearA = cosineNear(p);
    cosineNearA = S::choose(r.second, S::negated(cosineNearA), cosineNearA);
    sine = S::choose(r.odd, cosineNearA, sineNearA);
    cosine = S::choose(r.odd, sineNearA, cosineNearA);
    sine = S::choose(r.nearHalfPi, S::withSignOf(cosineNearA, x), sine);
    cosine = S::choose(r.nearHalfPi, sineNearA, cosine);
  }

  // count angles, a multiple of the vector's lanes.
  template <Wanted wanted>
  static void run(const double* angles, std::size_t count, double* sines, double* cosines) {
    for (std::size_t k = 0; k < count; k += S::kLanes) {
      const V x = S::load(angles + k);
      const Reduced r = reduced(x, wanted != Wanted::Sine);
      V sine, cosine;
      sineAndCosine(r, x, sine, cosine);
      if constexpr (wanted != Wanted::Cosine) S::store(sines + k, sine);
      if constexpr (wanted != Wanted::Sine) S::store(cosines + k, cosine);
      for (unsigned lanes = r.oneLaneAngles; lanes != 0; lanes &= lanes - 1) {
        const int lane = __builtin_ctz(lanes);
        oneAngle(wanted, angles[k + lane], sines ? sines + k + lane : nullptr, cosines ? cosines + k + lane : nullptr);
      }
    }
  }

  static void run(Wanted wanted, const double* angles, std::size_t count, double* sines, double* cosines) {
    switch (wanted) {
      case Wanted::Both: return run<Wanted::Both>(angles, count, sines, cosines);
      case Wanted::Sine: return run<Wanted::Sine>(angles, count, sines, cosines);
      case Wanted::Cosine: return run<Wanted::Cosine>(angles, count, sines, cosines);
    }
  }
};

// Each file compiled for its instruction set: count, a multiple of 4 (8).
void runOnFourLanes(Wanted wanted, const double* angles, std::size_t count, double* sines, double* cosines);
void runOnEightLanes(Wanted wanted, const double* angles, std::size_t count, double* sines, double* cosines);
// oneAngle by the FMA instruction (compiled with the four lanes).
void oneAngleWithFma(Wanted wanted, double angle, double* sine, double* cosine);

}  // namespace lumora::trig
