// The source pixels four positions at a time, with AVX2 (this file alone is
// compiled for it and FMA, which it leaves alone: each product and sum is
// rounded by itself, as in the one-pixel steps).
#include <immintrin.h>

#include "deform/SourcePixelsKernel.h"

namespace lumora::deform::source {

namespace {

struct FourLanes {
  static constexpr int kLanes = 4;
  using V = __m256d;
  using M = __m256d;  // all ones in a lane that is in

  static V all(double x) { return _mm256_set1_pd(x); }
  static V load(const double* p) { return _mm256_loadu_pd(p); }
  static V add(V a, V b) { return _mm256_add_pd(a, b); }
  static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V magnitude(V x) { return _mm256_andnot_pd(all(-0.0), x); }
  static V floor(V x) { return _mm256_round_pd(x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
  static V throughFloat(V x) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(x)); }  // rounded to single precision

  static V choose(M where, V in, V out) { return _mm256_blendv_pd(out, in, where); }
  static M less(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
  static M lessOrEqual(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
  static M andMask(M a, M b) { return _mm256_and_pd(a, b); }

  // Whole numbers (here within 32 bits) as longs.
  static void storeWhole(long* p, V x) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_cvtepi32_epi64(_mm256_cvttpd_epi32(x)));
  }
};

}  // namespace

void findOnFourLanes(const SourceRun& run, std::size_t count, long* sources) { Kernel<FourLanes>::run(run, count, sources); }

}  // namespace lumora::deform::source
