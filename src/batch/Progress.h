// How far a batch has got, on standard error: a bar with the count, the rate
// and the time left on a terminal, one line per tenth otherwise, or nothing.
// Its mail merge tells each mail the same way: one line redrawn on a
// terminal, a line per mail otherwise.
#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>

#include "commands/Messages.h"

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

class MailProgress {
 public:
  MailProgress(ProgressStyle style, std::ostream& out) : style_(style), out_(out) {}
  void mailed(const MailingCount& count);    // after each mail
  void retrying(const RetryNotice& notice);  // before a wait to try a mail again: a line of its own
  void finish();                             // ends the redrawn line

 private:
  ProgressStyle style_;
  std::ostream& out_;
  bool lineOpen_ = false;  // a redrawn line without its end yet
};

}  // namespace lumora
