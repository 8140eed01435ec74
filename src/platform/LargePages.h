// Storage for the bitmaps: megabytes that are written whole as soon as they
// are made. In pages of 4 KiB their first writes fault thousands of times,
// which costs a greeting more than some of its drawing; in the processor's
// large pages (2 MiB, where the system grants them) most of a bitmap comes
// with one fault. Smaller blocks come from the ordinary heap.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace lumora {

// Memory for bytes bytes, aligned to the large page and offered to the
// system for large pages; freeLargePages gives it back. Throws
// std::bad_alloc when there is none.
void* allocateLargePages(std::size_t bytes);
void freeLargePages(void* memory, std::size_t bytes);

inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// Blocks below this size are not worth a large page.
inline constexpr std::size_t kLargePagesFrom = kLargePageBytes / 2;

template <typename T>
struct LargePageAllocator {
  using value_type = T;

  LargePageAllocator() = default;
  template <typename U>
  LargePageAllocator(const LargePageAllocator<U>&) {}

  T* allocate(std::size_t n) {
    if (n * sizeof(T) < kLargePagesFrom) return std::allocator<T>().allocate(n);
    return static_cast<T*>(allocateLargePages(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) {
    if (n * sizeof(T) < kLargePagesFrom) return std::allocator<T>().deallocate(p, n);
    freeLargePages(p, n * sizeof(T));
  }

  template <typename U>
  bool operator==(const LargePageAllocator<U>&) const { return true; }
};

template <typename T>
using LargePageVector = std::vector<T, LargePageAllocator<T>>;

// Room for count values of T, left as the system gives it (zeros, or
// nothing yet touched): its pages are first touched where it is first
// written, by whichever threads write it.
template <typename T>
class LargePageBuffer {
 public:
  LargePageBuffer() = default;
  explicit LargePageBuffer(std::size_t count) : values_(LargePageAllocator<T>().allocate(count)), count_(count) {}
  ~LargePageBuffer() {
    if (values_) LargePageAllocator<T>().deallocate(values_, count_);
  }
  LargePageBuffer(LargePageBuffer&& other) noexcept : values_(std::exchange(other.values_, nullptr)), count_(other.count_) {}
  LargePageBuffer& operator=(LargePageBuffer&& other) noexcept {
    std::swap(values_, other.values_);
    std::swap(count_, other.count_);
    return *this;
  }

  T* data() { return values_; }
  std::size_t size() const { return count_; }

 private:
  T* values_ = nullptr;
  std::size_t count_ = 0;
};

}  // namespace lumora
