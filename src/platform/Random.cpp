#include "platform/Random.h"

#include <bit>
#include <cstring>

namespace lumora {

float Random::restart() {
  const std::uint32_t b = std::bit_cast<std::uint32_t>(-1.0f);  // 0xBF800000
  state_ = (b + (b >> 24)) & kMask24;
  return next();
}

// One step is the map x -> a x + c (mod 2^24); n steps are the map a' x + c',
// built from the maps of 1, 2, 4, ... steps by the bits of n. Unsigned
// arithmetic wraps modulo 2^32, a multiple of 2^24, so masking at the end is exact.
void Random::skip(std::uint64_t n) {
  std::uint32_t multiplier = 1, increment = 0;                      // n steps so far
  std::uint32_t stepMultiplier = kMultiplier, stepIncrement = kIncrement;  // 2^k steps
  for (std::uint64_t left = n; left != 0; left >>= 1) {
    if (left & 1) {
      multiplier *= stepMultiplier;
      increment = increment * stepMultiplier + stepIncrement;
    }
    stepIncrement *= stepMultiplier + 1;
    stepMultiplier *= stepMultiplier;
  }
  state_ = (state_ * multiplier + increment) & kMask24;
  draws_ += n;
}

void Random::randomize(double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const std::uint32_t h = static_cast<std::uint32_t>(bits >> 32);
  state_ = (((h & 0xFFFFu) << 8) ^ ((h >> 8) & 0xFFFF00u)) | (state_ & 0xFF0000FFu);
  state_ &= kMask24;
}

}  // namespace lumora
