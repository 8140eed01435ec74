#include "platform/SineCosine.h"

#include <immintrin.h>

#include <cmath>
#include <iterator>

namespace lumora {

namespace {

// sin and cos at k/128, each split into the nearest double and a remainder.
struct TableRow {
  double sin, sinRest, cos, cosRest;
};
constexpr TableRow kTable[] = {
#include "platform/SineCosineTable.inc"
};
constexpr long long kLastRow = std::size(kTable) - 1;

// The polynomials' coefficients and the reduction's constants (hex, so that
// they are these doubles and no others).
constexpr double kSin3 = -0x1.5555555555515p-3, kSin5 = 0x1.11110e829872fp-7;  // between table points
constexpr double kCos2 = 0x1.0p-1, kCos4 = -0x1.5555555555535p-5, kCos6 = 0x1.6c16bedd9e239p-10;
constexpr double kTaylor1 = -0x1.5555555555555p-3, kTaylor2 = 0x1.1111111110ecep-7,  // near zero
    kTaylor3 = -0x1.a01a019db08b8p-13, kTaylor4 = 0x1.71de27b9a7ed9p-19, kTaylor5 = -0x1.addffc2fcdf59p-26;
constexpr double kTaylorBelow = 0x1.020c49ba5e354p-3;    // 0.126
constexpr double kTableBig = 0x1.8p45;                   // adding it rounds to a multiple of 1/128
constexpr double kHalfPi = 0x1.921fb54442d18p0, kHalfPiRest = 0x1.1a62633145c07p-54;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1, kToInteger = 0x1.8p52;
constexpr double kHalfPi1 = 0x1.921fb58000000p0, kHalfPi2 = -0x1.dde973c000000p-27,  // pi/2 in four parts
    kHalfPi3 = -0x1.cb3b398000000p-55, kHalfPi4 = -0x1.d747f23e32ed7p-83;

// The ranges, by the upper 32 bits of |x|.
constexpr int kTinyBelow = 0x3e500000;      // 2^-26: sin x = x; the library's own code takes these
constexpr int kNearZeroBelow = 0x3feb6000;  // 0.855469: the table directly
constexpr int kNearHalfPiBelow = 0x400368fd;  // 2.426265: from pi/2 - |x|
constexpr int kReducedBelow = 0x419921fb;     // 105414350: reduced by multiples of pi/2

#define LUMORA_SIMD __attribute__((target("avx2,fma")))

using V = __m256d;

struct Simd {
  LUMORA_SIMD static V all(double x) { return _mm256_set1_pd(x); }
  LUMORA_SIMD static V negated(V x) { return _mm256_xor_pd(x, all(-0.0)); }
  LUMORA_SIMD static V magnitude(V x) { return _mm256_andnot_pd(all(-0.0), x); }
  LUMORA_SIMD static V withSignOf(V magnitude, V sign) {
    return _mm256_or_pd(_mm256_andnot_pd(all(-0.0), magnitude), _mm256_and_pd(all(-0.0), sign));
  }
  // where ? b : a
  LUMORA_SIMD static V choose(V where, V b, V a) { return _mm256_blendv_pd(a, b, where); }
  LUMORA_SIMD static V fma(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }    // a b + c, rounded once
  LUMORA_SIMD static V fnma(V a, V b, V c) { return _mm256_fnmadd_pd(a, b, c); }  // c - a b, rounded once
  LUMORA_SIMD static V fms(V a, V b, V c) { return _mm256_fmsub_pd(a, b, c); }    // a b - c, rounded once
};

// An angle as a + da, |a| at most about 0.86, and the table's row nearest |a|.
struct NearTablePoint {
  V a, da;
  V sin, sinRest, cos, cosRest;  // at the table point
  V offset;                      // |a| less the table point
};

LUMORA_SIMD NearTablePoint nearTablePoint(V a, V da) {
  using S = Simd;
  NearTablePoint p{a, da, {}, {}, {}, {}, {}};
  const V size = S::magnitude(a);
  const V rounded = _mm256_add_pd(size, S::all(kTableBig));
  p.offset = _mm256_sub_pd(size, _mm256_sub_pd(rounded, S::all(kTableBig)));
  // The row is the low word of the rounded sum; lanes the library takes are kept inside the table.
  __m256i row = _mm256_and_si256(_mm256_castpd_si256(rounded), _mm256_set1_epi64x(0xffffffff));
  row = _mm256_blendv_epi8(row, _mm256_set1_epi64x(kLastRow), _mm256_cmpgt_epi64(row, _mm256_set1_epi64x(kLastRow)));
  const __m256i index = _mm256_slli_epi64(row, 2);
  const double* table = &kTable[0].sin;
  p.sin = _mm256_i64gather_pd(table, index, 8);
  p.sinRest = _mm256_i64gather_pd(table + 1, index, 8);
  p.cos = _mm256_i64gather_pd(table + 2, index, 8);
  p.cosRest = _mm256_i64gather_pd(table + 3, index, 8);
  return p;
}

// sin(a + da).
LUMORA_SIMD V sineNear(const NearTablePoint& p) {
  using S = Simd;
  // Near zero, the Taylor series.
  const V aa = _mm256_mul_pd(p.a, p.a);
  const V series = S::fma(S::fma(S::fma(S::fma(S::all(kTaylor5), aa, S::all(kTaylor4)), aa, S::all(kTaylor3)), aa,
                                 S::all(kTaylor2)),
                          aa, S::all(kTaylor1));
  const V taylor = _mm256_add_pd(
      p.a, S::fma(aa, S::fms(series, p.a, _mm256_mul_pd(S::all(0.5), p.da)), p.da));

  // Elsewhere the table point, turned by the offset.
  const V x = p.offset;
  const V dx = S::choose(_mm256_cmp_pd(p.a, _mm256_setzero_pd(), _CMP_LE_OQ), S::negated(p.da), p.da);
  const V xx = _mm256_mul_pd(x, x);
  const V s = _mm256_add_pd(S::fma(_mm256_mul_pd(xx, x), S::fma(xx, S::all(kSin5), S::all(kSin3)), dx), x);
  const V c = S::fma(dx, x, _mm256_mul_pd(xx, S::fma(S::fma(xx, S::all(kCos6), S::all(kCos4)), xx, S::all(kCos2))));
  const V correction = S::fma(s, p.cos, S::fnma(c, p.sin, S::fma(s, p.cosRest, p.sinRest)));
  const V turned = S::withSignOf(_mm256_add_pd(correction, p.sin), p.a);

  const V nearZero = _mm256_cmp_pd(S::magnitude(p.a), S::all(kTaylorBelow), _CMP_LT_OQ);
  return S::choose(nearZero, taylor, turned);
}

// cos(a + da).
LUMORA_SIMD V cosineNear(const NearTablePoint& p) {
  using S = Simd;
  const V dx = S::choose(_mm256_cmp_pd(p.a, _mm256_setzero_pd(), _CMP_LT_OQ), S::negated(p.da), p.da);
  const V x = _mm256_add_pd(p.offset, dx);
  const V xx = _mm256_mul_pd(x, x);
  const V s = S::fma(_mm256_mul_pd(x, xx), S::fma(xx, S::all(kSin5), S::all(kSin3)), x);
  const V c = _mm256_mul_pd(xx, S::fma(S::fma(xx, S::all(kCos6), S::all(kCos4)), xx, S::all(kCos2)));
  const V correction = S::fnma(s, p.sin, S::fnma(c, p.cos, S::fnma(s, p.sinRest, p.cosRest)));
  return _mm256_add_pd(correction, p.cos);
}

// The upper 32 bits of |x| in each lane, as 64-bit integers.
LUMORA_SIMD __m256i rangeWord(V x) {
  return _mm256_srli_epi64(_mm256_castpd_si256(Simd::magnitude(x)), 32);
}

LUMORA_SIMD __m256i below(__m256i word, int bound) { return _mm256_cmpgt_epi64(_mm256_set1_epi64x(bound), word); }

// Four angles, each as a + da near zero with the quarter turns n it was
// reduced by, and the lanes the library must take (tiny, huge, not finite).
struct Reduced {
  V a, da;
  __m256i quarterTurns;
  __m256i nearHalfPi;  // between 0.855469 and 2.426265: a + da = pi/2 - |x|
  int libraryLanes;    // bit k set: lane k is the library's
};

// halfPiSplit: near pi/2, sincos takes pi/2 - |x| in two parts, sin in one
// (with the rest of pi/2 as da).
LUMORA_SIMD Reduced reduced(V x, bool halfPiSplit) {
  using S = Simd;
  const __m256i word = rangeWord(x);
  const __m256i nearZero = below(word, kNearZeroBelow);
  const __m256i nearHalfPi = _mm256_andnot_si256(nearZero, below(word, kNearHalfPiBelow));
  const __m256i library = _mm256_or_si256(below(word, kTinyBelow), _mm256_xor_si256(below(word, kReducedBelow), _mm256_set1_epi64x(-1)));

  // Beyond: x less n quarter turns, pi/2 in four parts.
  const V t = S::fma(x, S::all(kTwoOverPi), S::all(kToInteger));
  const V xn = _mm256_sub_pd(t, S::all(kToInteger));
  const __m256i n = _mm256_and_si256(_mm256_castpd_si256(t), _mm256_set1_epi64x(3));
  const V y = S::fnma(xn, S::all(kHalfPi2), S::fnma(xn, S::all(kHalfPi1), x));
  const V t2 = S::fnma(xn, S::all(kHalfPi3), y);
  const V db = S::fnma(xn, S::all(kHalfPi3), _mm256_sub_pd(y, t2));
  const V b = S::fnma(xn, S::all(kHalfPi4), t2);
  V farA = b;
  V farDa = _mm256_add_pd(db, S::fnma(xn, S::all(kHalfPi4), _mm256_sub_pd(t2, b)));

  // Near pi/2: pi/2 - |x|.
  const V fromHalfPi = _mm256_sub_pd(S::all(kHalfPi), S::magnitude(x));
  V halfPiA = fromHalfPi, halfPiDa = S::all(kHalfPiRest);
  if (halfPiSplit) {
    halfPiA = _mm256_add_pd(fromHalfPi, S::all(kHalfPiRest));
    halfPiDa = _mm256_add_pd(_mm256_sub_pd(fromHalfPi, halfPiA), S::all(kHalfPiRest));
  }

  Reduced r;
  const V zeroMask = _mm256_castsi256_pd(nearZero), halfPiMask = _mm256_castsi256_pd(nearHalfPi);
  r.a = S::choose(zeroMask, x, S::choose(halfPiMask, halfPiA, farA));
  r.da = S::choose(zeroMask, _mm256_setzero_pd(), S::choose(halfPiMask, halfPiDa, farDa));
  r.quarterTurns = _mm256_andnot_si256(_mm256_or_si256(nearZero, nearHalfPi), n);
  r.nearHalfPi = nearHalfPi;
  r.libraryLanes = _mm256_movemask_pd(_mm256_castsi256_pd(library));
  return r;
}

LUMORA_SIMD __m256i hasBit(__m256i n, int bit) {
  return _mm256_cmpeq_epi64(_mm256_and_si256(n, _mm256_set1_epi64x(bit)), _mm256_set1_epi64x(bit));
}

// The sine and cosine of four angles from their reduction. Beyond the table
// the quarter turn n makes them: n = 1 or 2 turns a round first; odd n
// swaps sine and cosine; n & 2 turns the cosine's sign.
struct SineCosine4 {
  V sin, cos;
};
LUMORA_SIMD SineCosine4 fromReduced(const Reduced& r, V x) {
  using S = Simd;
  const __m256i odd = hasBit(r.quarterTurns, 1), second = hasBit(r.quarterTurns, 2);
  const V turnRound = _mm256_castsi256_pd(_mm256_xor_si256(odd, second));
  const NearTablePoint p = nearTablePoint(S::choose(turnRound, S::negated(r.a), r.a),
                                          S::choose(turnRound, S::negated(r.da), r.da));
  const V sine = sineNear(p);
  V cosine = cosineNear(p);
  cosine = S::choose(_mm256_castsi256_pd(second), S::negated(cosine), cosine);
  const V swap = _mm256_castsi256_pd(odd), halfPi = _mm256_castsi256_pd(r.nearHalfPi);
  SineCosine4 out{S::choose(swap, cosine, sine), S::choose(swap, sine, cosine)};
  // Near pi/2: sin x = cos(pi/2 - |x|) with x's sign, cos x = sin(pi/2 - |x|).
  out.sin = S::choose(halfPi, S::withSignOf(cosine, x), out.sin);
  out.cos = S::choose(halfPi, sine, out.cos);
  return out;
}

enum class Wanted { Both, Sine, Cosine };

// One angle by the library's own function for what is wanted.
template <Wanted wanted>
void fromLibrary(double angle, double* sine, double* cosine) {
  if constexpr (wanted == Wanted::Both)
    ::sincos(angle, sine, cosine);
  else if constexpr (wanted == Wanted::Sine)
    *sine = std::sin(angle);
  else
    *cosine = std::cos(angle);
}

template <Wanted wanted>
LUMORA_SIMD void runOfFour(const double* angles, double* sines, double* cosines) {
  const V x = _mm256_loadu_pd(angles);
  const Reduced r = reduced(x, wanted != Wanted::Sine);
  const SineCosine4 out = fromReduced(r, x);
  if constexpr (wanted != Wanted::Cosine) _mm256_storeu_pd(sines, out.sin);
  if constexpr (wanted != Wanted::Sine) _mm256_storeu_pd(cosines, out.cos);
  for (int lane = 0; lane < 4; ++lane)
    if (r.libraryLanes & (1 << lane)) fromLibrary<wanted>(angles[lane], sines + lane, cosines + lane);
}

bool simdAvailable() {
  static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return available;
}

template <Wanted wanted>
void run(const double* angles, std::size_t count, double* sines, double* cosines) {
  std::size_t k = 0;
  if (simdAvailable())
    for (; k + 4 <= count; k += 4) runOfFour<wanted>(angles + k, sines + k, cosines + k);
  for (; k < count; ++k) fromLibrary<wanted>(angles[k], sines + k, cosines + k);
}

}  // namespace

void sinesAndCosines(const double* angles, std::size_t count, double* sines, double* cosines) {
  run<Wanted::Both>(angles, count, sines, cosines);
}

void sinesOf(const double* angles, std::size_t count, double* sines) { run<Wanted::Sine>(angles, count, sines, nullptr); }

void cosinesOf(const double* angles, std::size_t count, double* cosines) {
  run<Wanted::Cosine>(angles, count, nullptr, cosines);
}

}  // namespace lumora
