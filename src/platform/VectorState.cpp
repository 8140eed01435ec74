/*
 * On x86-64 processors with AVX, runs vzeroupper; elsewhere does nothing.
 */
#include "platform/VectorState.h"

namespace lumora {

void clearUpperVectorHalves() {
#if defined(__x86_64__)
  // Asked once, at the first call.
  static const bool hasAvx = __builtin_cpu_supports("avx");
  if (hasAvx) asm volatile("vzeroupper");
#endif
}

}  // namespace lumora
