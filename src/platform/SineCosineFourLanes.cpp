// The sines and cosines four angles at a time, with AVX2 and FMA (this file
// alone is compiled for them).
#include <immintrin.h>

#include "platform/SineCosineKernel.h"
#include "platform/SineCosineOneLane.h"

namespace lumora::trig {

namespace {

struct FourLanes {
  static constexpr int kLanes = 4;
  using V = __m256d;
  using I = __m256i;
  using M = __m256d;  // all ones in a lane that is in

  static V all(double x) { return _mm256_set1_pd(x); }
  static V load(const double* p) { return _mm256_loadu_pd(p); }
  static void store(double* p, V x) { _mm256_storeu_pd(p, x); }
  static V add(V a, V b) { return _mm256_add_pd(a, b); }
  static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V fma(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }    // a b + c, rounded once
  static V fnma(V a, V b, V c) { return _mm256_fnmadd_pd(a, b, c); }  // c - a b, rounded once
  static V fms(V a, V b, V c) { return _mm256_fmsub_pd(a, b, c); }    // a b - c, rounded once
  static V negated(V x) { return _mm256_xor_pd(x, all(-0.0)); }
  static V magnitude(V x) { return _mm256_andnot_pd(all(-0.0), x); }
  static V withSignOf(V size, V sign) {
    return _mm256_or_pd(_mm256_andnot_pd(all(-0.0), size), _mm256_and_pd(all(-0.0), sign));
  }

  static V choose(M where, V in, V out) { return _mm256_blendv_pd(out, in, where); }
  static M less(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
  static M lessOrEqual(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
  static M notMask(M m) { return _mm256_xor_pd(m, _mm256_castsi256_pd(_mm256_set1_epi64x(-1))); }
  static M andNot(M a, M b) { return _mm256_andnot_pd(a, b); }  // b and not a
  static M andMask(M a, M b) { return _mm256_and_pd(a, b); }
  static M orMask(M a, M b) { return _mm256_or_pd(a, b); }
  static M xorMask(M a, M b) { return _mm256_xor_pd(a, b); }
  static unsigned laneBits(M m) { return static_cast<unsigned>(_mm256_movemask_pd(m)); }

  // The upper 32 bits of |x|, and which are below a bound.
  static I upperWord(V x) { return _mm256_srli_epi64(_mm256_castpd_si256(magnitude(x)), 32); }
  static M wordBelow(I word, int bound) {
    return _mm256_castsi256_pd(_mm256_cmpgt_epi64(_mm256_set1_epi64x(bound), word));
  }
  // Whether a bit of x's bits is set.
  static M bitSet(V x, long long bit) {
    const I b = _mm256_set1_epi64x(bit);
    return _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(_mm256_castpd_si256(x), b), b));
  }

  // The first of the row's doubles: the low word of the rounded sum, at most last.
  static I tableIndex(V rounded, long long last) {
    I row = _mm256_and_si256(_mm256_castpd_si256(rounded), _mm256_set1_epi64x(0xffffffff));
    const I lastRow = _mm256_set1_epi64x(last);
    row = _mm256_blendv_epi8(row, lastRow, _mm256_cmpgt_epi64(row, lastRow));
    return _mm256_slli_epi64(row, 2);
  }
  static V gather(const double* base, I index) { return _mm256_i64gather_pd(base, index, 8); }
};

struct FusedByInstruction {
  static double fma(double a, double b, double c) { return __builtin_fma(a, b, c); }
};

}  // namespace

void runOnFourLanes(Wanted wanted, const double* angles, std::size_t count, double* sines, double* cosines) {
  Kernel<FourLanes>::run(wanted, angles, count, sines, cosines);
}

void oneAngleWithFma(Wanted wanted, double angle, double* sine, double* cosine) {
  oneAngleBy<FusedByInstruction>(wanted, angle, sine, cosine);
}

}  // namespace lumora::trig
