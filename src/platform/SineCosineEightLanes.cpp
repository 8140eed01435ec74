// The sines and cosines eight angles at a time, with AVX-512 (this file
// alone is compiled for it).
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12's AVX-512 intrinsics pass an undefined vector for the lanes a mask
// leaves alone, and its uninitialised-value warnings take that for ours.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include "platform/SineCosineKernel.h"

namespace lumora::trig {

namespace {

struct EightLanes {
  static constexpr int kLanes = 8;
  using V = __m512d;
  using I = __m512i;
  using M = __mmask8;

  static V all(double x) { return _mm512_set1_pd(x); }
  static V load(const double* p) { return _mm512_loadu_pd(p); }
  static void store(double* p, V x) { _mm512_storeu_pd(p, x); }
  static V add(V a, V b) { return _mm512_add_pd(a, b); }
  static V sub(V a, V b) { return _mm512_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm512_mul_pd(a, b); }
  static V fma(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }    // a b + c, rounded once
  static V fnma(V a, V b, V c) { return _mm512_fnmadd_pd(a, b, c); }  // c - a b, rounded once
  static V fms(V a, V b, V c) { return _mm512_fmsub_pd(a, b, c); }    // a b - c, rounded once
  static V negated(V x) { return _mm512_xor_pd(x, all(-0.0)); }
  static V magnitude(V x) { return _mm512_andnot_pd(all(-0.0), x); }
  static V withSignOf(V size, V sign) {
    return _mm512_or_pd(_mm512_andnot_pd(all(-0.0), size), _mm512_and_pd(all(-0.0), sign));
  }

  static V choose(M where, V in, V out) { return _mm512_mask_blend_pd(where, out, in); }
  static M less(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
  static M lessOrEqual(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
  static M notMask(M m) { return static_cast<M>(~m); }
  static M andNot(M a, M b) { return static_cast<M>(~a & b); }  // b and not a
  static M andMask(M a, M b) { return a & b; }
  static M orMask(M a, M b) { return a | b; }
  static M xorMask(M a, M b) { return a ^ b; }
  static unsigned laneBits(M m) { return m; }

  // The upper 32 bits of |x|, and which are below a bound.
  static I upperWord(V x) { return _mm512_srli_epi64(_mm512_castpd_si512(magnitude(x)), 32); }
  static M wordBelow(I word, int bound) { return _mm512_cmplt_epi64_mask(word, _mm512_set1_epi64(bound)); }
  // Whether a bit of x's bits is set.
  static M bitSet(V x, long long bit) { return _mm512_test_epi64_mask(_mm512_castpd_si512(x), _mm512_set1_epi64(bit)); }

  // The first of the row's doubles: the low word of the rounded sum, at most last.
  static I tableIndex(V rounded, long long last) {
    const I row = _mm512_and_si512(_mm512_castpd_si512(rounded), _mm512_set1_epi64(0xffffffff));
    return _mm512_slli_epi64(_mm512_min_epu64(row, _mm512_set1_epi64(last)), 2);
  }
  static V gather(const double* base, I index) { return _mm512_i64gather_pd(index, base, 8); }
};

}  // namespace

void runOnEightLanes(Wanted wanted, const double* angles, std::size_t count, double* sines, double* cosines) {
  Kernel<EightLanes>::run(wanted, angles, count, sines, cosines);
}

}  // namespace lumora::trig
