#include "platform/LargePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace lumora {

namespace {

std::size_t wholeLargePages(std::size_t bytes) { return (bytes + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes; }

}  // namespace

// mmap aligns to the small page only: map a large page more than needed and
// give back what lies before and after the aligned span.
void* allocateLargePages(std::size_t bytes) {
  const std::size_t span = wholeLargePages(bytes), mapped = span + kLargePageBytes;
  void* start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) throw std::bad_alloc();
  const auto first = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t aligned = (first + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
  if (aligned > first) munmap(start, aligned - first);
  if (const std::uintptr_t end = first + mapped; end > aligned + span) munmap(reinterpret_cast<void*>(aligned + span), end - aligned - span);
  void* memory = reinterpret_cast<void*>(aligned);
  madvise(memory, span, MADV_HUGEPAGE);  // a hint: without large pages the memory works all the same
  return memory;
}

void freeLargePages(void* memory, std::size_t bytes) { munmap(memory, wholeLargePages(bytes)); }

}  // namespace lumora
