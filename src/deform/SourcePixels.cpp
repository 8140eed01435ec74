#include "deform/SourcePixels.h"

#include "deform/SourcePixelsKernel.h"
#include "platform/OneLane.h"

namespace lumora::deform {

namespace {

// The run from its k-th position on.
SourceRun from(const SourceRun& r, std::size_t k) {
  auto at = [k](const double* values) { return values ? values + k : nullptr; };
  return {r.rule,    at(r.i),    at(r.j),    at(r.a1),   at(r.a2),   at(r.a3), at(r.cos1), at(r.sin1), at(r.cos2),
          at(r.sin2), at(r.cos3), at(r.sin3), at(r.o1), at(r.o2), at(r.o3), r.sir,      r.vis,      r.scaleX,
          r.scaleY,  r.widthPx,  r.heightPx};
}

}  // namespace

void findSourcePixels(const SourceRun& run, std::size_t count, long* sources, [[maybe_unused]] TrigLanes lanes) {
  std::size_t done = 0;
#if LUMORA_X86_VECTORS
  const std::size_t inVectors = count - count % static_cast<std::size_t>(lanes);
  if (lanes == TrigLanes::Eight) source::findOnEightLanes(run, inVectors, sources), done = inVectors;
  if (lanes == TrigLanes::Four) source::findOnFourLanes(run, inVectors, sources), done = inVectors;
#endif
  // One position at a time, with the processor's scalar doubles: the kernel
  // on a processor without the vectors, and the positions the vectors leave over.
  source::Kernel<OneLane>::run(from(run, done), count - done, sources + done);
}

}  // namespace lumora::deform
