#include "platform/Random.h"

#include <bit>
#include <cstring>

namespace lumora {

namespace {
constexpr std::uint32_t kMask24 = 0xFFFFFFu;
}

float Random::next() {
  state_ = (state_ * 0xFD43FDu + 0xC39EC3u) & kMask24;
  ++draws_;
  return static_cast<float>(state_) / 16777216.0f;
}

float Random::restart() {
  const std::uint32_t b = std::bit_cast<std::uint32_t>(-1.0f);  // 0xBF800000
  state_ = (b + (b >> 24)) & kMask24;
  return next();
}

void Random::randomize(double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const std::uint32_t h = static_cast<std::uint32_t>(bits >> 32);
  state_ = (((h & 0xFFFFu) << 8) ^ ((h >> 8) & 0xFFFF00u)) | (state_ & 0xFF0000FFu);
  state_ &= kMask24;
}

}  // namespace lumora
