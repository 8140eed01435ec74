// How far a batch has got, on standard error: a bar with the count, the rate
// and the time left on a terminal, one line per tenth otherwise, or nothing.
#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>

namespace lumora {

enum class ProgressStyle { Bar, Lines, Quiet };

class Progress {
 public:
  Progress(std::size_t total, ProgressStyle style, std::ostream& out);
  void advance();  // one more picture done
  void finish();   // ends the bar's line

 private:
  void drawBar(bool now);

  using Clock = std::chrono::steady_clock;
  std::size_t total_;
  std::size_t done_ = 0;
  ProgressStyle style_;
  std::ostream& out_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point drawn_{};
  std::size_t tenthsShown_ = 0;
};

}  // namespace lumora
