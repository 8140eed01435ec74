// The source pixels eight positions at a time, with AVX-512 (this file alone
// is compiled for it).
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12's AVX-512 intrinsics pass an undefined vector for the lanes a mask
// leaves alone, and its uninitialised-value warnings take that for ours.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include "deform/SourcePixelsKernel.h"

namespace lumora::deform::source {

namespace {

struct EightLanes {
  static constexpr int kLanes = 8;
  using V = __m512d;
  using M = __mmask8;

  static V all(double x) { return _mm512_set1_pd(x); }
  static V load(const double* p) { return _mm512_loadu_pd(p); }
  static V add(V a, V b) { return _mm512_add_pd(a, b); }
  static V sub(V a, V b) { return _mm512_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm512_mul_pd(a, b); }
  static V magnitude(V x) { return _mm512_abs_pd(x); }
  static V floor(V x) { return _mm512_roundscale_pd(x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
  static V throughFloat(V x) { return _mm512_cvtps_pd(_mm512_cvtpd_ps(x)); }  // rounded to single precision

  static V choose(M where, V in, V out) { return _mm512_mask_blend_pd(where, out, in); }
  static M less(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
  static M lessOrEqual(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
  static M andMask(M a, M b) { return a & b; }

  // Whole numbers as longs.
  static void storeWhole(long* p, V x) { _mm512_storeu_si512(p, _mm512_cvttpd_epi64(x)); }
};

}  // namespace

void findOnEightLanes(const SourceRun& run, std::size_t count, long* sources) { Kernel<EightLanes>::run(run, count, sources); }

}  // namespace lumora::deform::source
