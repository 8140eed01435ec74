#include "platform/LargePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace lumora {

namespace {

std::size_t roundedUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

// The system zeroes a whole large page before it is first used: a tail
// under half a large page stays in small pages, where zeroing it would cost
// more than faulting it.
std::size_t spanOf(std::size_t bytes) {
  const std::size_t tail = bytes % kLargePageBytes;
  if (tail >= kLargePageBytes / 2) return roundedUp(bytes, kLargePageBytes);
  return roundedUp(bytes, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
}

}  // namespace

// mmap aligns to the small page only: map a large page more than needed and
// give back what lies before and after the aligned span.
void* allocateLargePages(std::size_t bytes) {
  const std::size_t span = spanOf(bytes), mapped = span + kLargePageBytes;
  void* start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) throw std::bad_alloc();
  const auto first = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t aligned = roundedUp(first, kLargePageBytes);
  if (aligned > first) munmap(start, aligned - first);
  if (const std::uintptr_t end = first + mapped; end > aligned + span) munmap(reinterpret_cast<void*>(aligned + span), end - aligned - span);
  void* memory = reinterpret_cast<void*>(aligned);
  madvise(memory, span, MADV_HUGEPAGE);  // a hint: without large pages the memory works all the same
  return memory;
}

void freeLargePages(void* memory, std::size_t bytes) { munmap(memory, spanOf(bytes)); }

}  // namespace lumora
