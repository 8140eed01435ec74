// The program-wide random sequence. Its algorithm is fixed for good, so that the
// same names give the same picture in every version of the program.
#pragma once

#include <cstdint>

namespace lumora {

class Random {
 public:
  // Rnd: the next number of the sequence, uniform in [0, 1), single precision.
  // Inline: the deformation draws six per pixel in its inner loop.
  float next() {
    state_ = (state_ * kMultiplier + kIncrement) & kMask24;
    ++draws_;
    return static_cast<float>(state_) / 16777216.0f;
  }

  // Rnd(-1): resets the state from the pattern of -1.0 and makes one draw.
  float restart();

  // Randomize x: mixes the upper bits of the double x into the state.
  void randomize(double x);

  // Leaves the sequence where n calls of next would leave it, draws counted,
  // in a few dozen steps whatever n is.
  void skip(std::uint64_t n);

  std::uint32_t state() const { return state_; }
  void setState(std::uint32_t s) { state_ = s & 0xFFFFFFu; }

  // Draws taken since the counter was last reset; the recipe reports it.
  std::uint64_t draws() const { return draws_; }
  void resetDrawCount() { draws_ = 0; }

 private:
  static constexpr std::uint32_t kMask24 = 0xFFFFFFu;
  static constexpr std::uint32_t kMultiplier = 0xFD43FDu;
  static constexpr std::uint32_t kIncrement = 0xC39EC3u;

  std::uint32_t state_ = 0x50000;  // 24 bits
  std::uint64_t draws_ = 0;
};

}  // namespace lumora
