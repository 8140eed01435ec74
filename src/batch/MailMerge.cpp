#include "batch/MailMerge.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "mail/MailAutomation.h"
#include "mail/MailSettings.h"
#include "output/CommandLineMail.h"
#include "output/Messages.h"
#include "output/SendCommand.h"

namespace lumora {

namespace {

using Clock = std::chrono::steady_clock;

// Addresses that differ only in case or surrounding spaces are one mailbox.
std::string mailboxKey(const std::string& address) {
  const auto first = address.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  std::string key = address.substr(first, address.find_last_not_of(" \t") - first + 1);
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  return key;
}

// Waits until `when`, or less when asked to stop.
void waitUntil(Clock::time_point when, const volatile std::sig_atomic_t& stop) {
  while (!stop && Clock::now() < when)
    std::this_thread::sleep_for(std::min<Clock::duration>(when - Clock::now(), std::chrono::milliseconds(100)));
}

class Merge {
 public:
  Merge(std::vector<ResultRow>& rows, const MailMergeRun& run, const std::function<void()>& saved)
      : rows_(rows), run_(run), saved_(saved) {}

  void mailAll() {
    for (std::size_t k = 0; k < rows_.size(); ++k)
      if (run_.sentBefore[k]) recordSentBefore(rows_[k]);
    for (std::size_t k = 0; k < rows_.size() && !run_.stop; ++k)
      if (!run_.sentBefore[k] && pictureWasMade(rows_[k].status)) mailRow(rows_[k]);
  }

 private:
  void recordSentBefore(ResultRow& row) {
    row.status = status::kSent;
    mailed_.emplace(mailboxKey(row.address), row.row);
  }

  void mailRow(ResultRow& row) {
    const std::string key = mailboxKey(row.address);
    if (key.empty()) {
      row.status = statusWithReason(status::kNotSent, "no address");
      return;
    }
    if (const auto earlier = mailed_.find(key); earlier != mailed_.end()) {
      row.status = statusWithReason(status::kNotSent, "the address of row " + std::to_string(earlier->second));
      return;
    }
    mailed_.emplace(key, row.row);
    if (!run_.options.send) {
      row.status = status::kWouldSend;
      return;
    }
    waitUntil(nextSend_, run_.stop);
    if (run_.stop) return;
    send(row);
  }

  void send(ResultRow& row) {
    if (run_.options.perMinute > 0) nextSend_ = Clock::now() + std::chrono::milliseconds(std::chrono::minutes(1)) / run_.options.perMinute;
    const GreetingMail mail{row.address, mergedMessage(run_.options.message, row.name, run_.ownName),
                            (std::filesystem::path(run_.folder) / row.file).string()};
    MailAutomation mailProgram(run_.account.route, run_.account.from);
    const Result sent = mailGreeting(mail, mailProgram);
    row.status = sent ? std::string(status::kSent) : statusWithReason(status::kSendFailed, reasonInEnglish(sent));
    saved_();
  }

  std::vector<ResultRow>& rows_;
  const MailMergeRun& run_;
  const std::function<void()>& saved_;
  std::map<std::string, std::size_t> mailed_;  // mailbox -> the row it went to (or would)
  Clock::time_point nextSend_ = Clock::now();
};

}  // namespace

std::string mergedMessage(const std::string& text, const std::string& name, const std::string& ownName) {
  std::string merged;
  for (std::size_t at = 0; at < text.size();) {
    if (text.compare(at, 6, "{name}") == 0) {
      merged += name;
      at += 6;
    } else if (text.compare(at, 5, "{own}") == 0) {
      merged += ownName;
      at += 5;
    } else {
      merged += text[at++];
    }
  }
  return merged;
}

Result commandLineAccount(const MailMergeOptions& options, MailAccount& account, const SendLimits& limits) {
  const MailSettings settings = readMailSettings(mailSettingsPath());
  account.from = settings.from;
  return commandLineRoute(settings, options.passwordFile, account.route, limits);
}

void mailPictures(std::vector<ResultRow>& rows, const MailMergeRun& run, const std::function<void()>& saved) {
  Merge(rows, run, saved).mailAll();
}

}  // namespace lumora
