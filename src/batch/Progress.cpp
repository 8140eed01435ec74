/*
 * Shows a batch's progress on a stream. Progress draws, for pictures, a bar redrawn in place at
 * most every 100 ms with the rate and time left, or a line at each new tenth. MailProgress draws
 * one redrawn line per mailing count, or a line each, with retry notices on lines of their own.
 * Callers construct, call advance or mailed for each item, and call finish to end an open line.
 */
#include "batch/Progress.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace lumora {

namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

constexpr const char* kPrefix = "lumora-render: ";
constexpr const char* kClearToEnd = "\033[K";

}  // namespace

Progress::Progress(std::size_t total, ProgressStyle style, std::ostream& out) : total_(total), style_(style), out_(out) {
  // Shows 0/total at once; with total 0 no bar is drawn, as drawBar divides by total.
  if (style_ == ProgressStyle::Bar && total_ > 0) drawBar(true);
}

void Progress::advance() {
  ++done_;
  // The last picture forces a draw, so the bar ends at total/total despite the 100 ms limit.
  if (style_ == ProgressStyle::Bar) drawBar(done_ == total_);
  if (style_ != ProgressStyle::Lines || total_ == 0) return;
  // With 25 pictures, the 3rd gives tenth 1 and prints "12% (3 of 25 pictures)"; the 4th is still
  // tenth 1 and prints nothing; the 5th gives tenth 2.
  const std::size_t tenths = done_ * 10 / total_;
  if (tenths <= tenthsShown_) return;
  tenthsShown_ = tenths;
  out_ << kPrefix << done_ * 100 / total_ << "% (" << done_ << " of " << total_ << " pictures)\n" << std::flush;
}

void Progress::finish() {
  if (style_ == ProgressStyle::Bar && total_ > 0) out_ << "\n" << std::flush;
}

void Progress::drawBar(bool now) {
  const Clock::time_point at = Clock::now();
  if (!now && at - drawn_ < kRedrawEvery) return;
  drawn_ = at;
  const double seconds = std::chrono::duration<double>(at - start_).count();
  const double rate = seconds > 0 ? static_cast<double>(done_) / seconds : 0;
  // With 7 of 20 done, 30 * 7 / 20 = 10 hashes and 20 dashes.
  const int filled = static_cast<int>(kBarWidth * done_ / total_);
  std::string line = "\r[" + std::string(filled, '#') + std::string(kBarWidth - filled, '-') + "] " +
                     std::to_string(done_) + "/" + std::to_string(total_);
  if (done_ > 0) {
    char rateText[32];
    std::snprintf(rateText, sizeof rateText, "  %.1f pictures/s", rate);
    line += rateText;
    line += "  " + minutesAndSeconds(std::chrono::seconds(std::lround(static_cast<double>(total_ - done_) / rate))) + " left";
  }
  out_ << line << kClearToEnd << std::flush;
}

void MailProgress::mailed(const MailingCount& count) {
  if (style_ == ProgressStyle::Quiet) return;
  const std::string line = kPrefix + mailingCountInEnglish(count);
  if (style_ == ProgressStyle::Lines) {
    out_ << line << "\n" << std::flush;
    return;
  }
  out_ << "\r" << line << kClearToEnd << std::flush;
  lineOpen_ = true;
}

void MailProgress::retrying(const RetryNotice& notice) {
  if (style_ == ProgressStyle::Quiet) return;
  // Clears the redrawn count so the notice starts on a clean line; the next mailed draws the count
  // afresh.
  if (lineOpen_) out_ << "\r" << kClearToEnd;
  lineOpen_ = false;
  out_ << kPrefix << retryNoticeInEnglish(notice) << "\n" << std::flush;
}

void MailProgress::finish() {
  if (lineOpen_) out_ << "\n" << std::flush;
  lineOpen_ = false;
}

}  // namespace lumora
