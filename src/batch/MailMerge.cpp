#include "batch/MailMerge.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <set>
#include <string_view>
#include <thread>

#include "batch/MailPreview.h"
#include "mail/MailAddress.h"
#include "mail/MailSettings.h"
#include "mail/MessageId.h"
#include "mail/Sending.h"
#include "platform/Files.h"
#include "commands/CommandLineMail.h"
#include "commands/ExitStatus.h"
#include "commands/ListFailures.h"
#include "commands/MailText.h"
#include "commands/Messages.h"
#include "commands/SendCommand.h"
#include "mail/MailFailures.h"

namespace lumora {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTimeOutsThatStop = 2;  // in a row: the server is not coming back
constexpr std::chrono::milliseconds kMinute = std::chrono::minutes(1);  // of --per-minute

// Waits until `when`, or less when asked to stop.
void waitUntil(Clock::time_point when, const volatile std::sig_atomic_t& stop) {
  while (!stop && Clock::now() < when)
    std::this_thread::sleep_for(std::min<Clock::duration>(when - Clock::now(), std::chrono::milliseconds(100)));
}

// Whether the text is a Message-ID as newMessageId makes them (read back
// from results that anyone may have edited): "<left@right>", no spaces, no
// other angle brackets, nothing but printable ASCII.
bool isMessageId(std::string_view id) {
  if (id.size() < 5 || id.front() != '<' || id.back() != '>') return false;
  const std::string_view inner = id.substr(1, id.size() - 2);
  const auto at = inner.find('@');
  if (at == 0 || at == std::string_view::npos || at + 1 == inner.size() || inner.find('@', at + 1) != std::string_view::npos)
    return false;
  return std::all_of(inner.begin(), inner.end(), [](char c) { return c > ' ' && c < 0x7F && c != '<' && c != '>'; });
}

// The account's route, with the row recorded as "sending" just before the
// mail leaves (once sendMail has found it fit to go): a run killed while the
// server takes it still knows the mail may have gone.
class RecordedRoute final : public MailRoute {
 public:
  RecordedRoute(MailRoute& route, std::function<void()> handingOver)
      : route_(route), handingOver_(std::move(handingOver)) {}

  Result deliver(const OutgoingMail& mail) override {
    handingOver_();
    return route_.deliver(mail);
  }

 private:
  MailRoute& route_;
  std::function<void()> handingOver_;
};

// A row's words: its mail's subject and text, placeholders filled.
struct RowWords {
  std::string subject, message;
};

// One row's mail as --send sends it, and as the dry run shows it: from the
// account's sender to the row's address, with the row's words, its picture
// as the mail settings want it and a Message-ID of its own.
Result rowOutgoingMail(const ResultRow& row, const RowWords& words, const MailMergeRun& run,
                       const std::string& messageId, OutgoingMail& mail) {
  const GreetingMail greeting{row.address,  words.message,  (std::filesystem::path(run.folder) / row.file).string(),
                              words.subject, row.name,      run.ownName,
                              run.words.language, run.account.picture};
  const Result composed = outgoingGreeting(greeting, run.account.from, mail);
  mail.messageId = messageId;
  return composed;
}

class Merge {
 public:
  Merge(std::vector<ResultRow>& rows, const MailMergeRun& run, const std::function<void()>& saved)
      : rows_(rows), run_(run), saved_(saved), messageIdDomain_(messageIdDomain(run.account.from)),
        toMail_(mailboxesToMail()) {}

  MailingOutcome mailAll() {
    for (ResultRow& row : rows_) mailRow(row);
    return {stoppedBy_, mayPassLater_, previewNotWritten_, testMailsSent_, testMailFailed_};
  }

 private:
  bool stopped() const { return run_.stop || !stoppedBy_; }

  void mailRow(ResultRow& row) {
    const std::string key = mailboxKey(row.address);
    if (!settledWithoutMail(row, key) && pictureWasMade(row.status)) mailNew(row, key);
  }

  // A row with no address, with a mailbox another shard mails or mailed
  // already in this run or by an earlier one: its status says so (when it
  // has a picture), and true.
  bool settledWithoutMail(ResultRow& row, const std::string& key) {
    RowStatus settled;
    if (key.empty()) {
      settled = RowStatus(RowState::NotSent, reasonInEnglish(failed(ListFailure::NoAddress)));
    } else if (const auto other = run_.otherShards.find(key); other != run_.otherShards.end()) {
      settled = RowStatus(RowState::NotSent,
                          reasonInEnglish(failed(ListFailure::AddressMailedAlready, std::to_string(other->second))));
    } else if (const auto first = mailed_.find(key); first != mailed_.end()) {
      settled = RowStatus(RowState::NotSent,
                          reasonInEnglish(failed(ListFailure::AddressMailedAlready, std::to_string(first->second))));
    } else if (const auto earlier = run_.earlier.find(key); earlier != run_.earlier.end() && !mayResend(earlier->second)) {
      mailed_.emplace(key, row.row);
      settled = earlier->second;
    } else {
      return false;
    }
    if (pictureWasMade(row.status)) row.status = settled;
    return true;
  }

  // The mailboxes mailNew will take: those of rows with a picture that
  // neither another shard nor an earlier run mails.
  std::set<std::string> mailboxesToMail() const {
    std::set<std::string> mailboxes;
    for (const ResultRow& row : rows_) {
      const std::string key = mailboxKey(row.address);
      if (key.empty() || !pictureWasMade(row.status) || run_.otherShards.contains(key)) continue;
      if (const auto earlier = run_.earlier.find(key); earlier != run_.earlier.end() && !mayResend(earlier->second)) continue;
      mailboxes.insert(key);
    }
    return mailboxes;
  }

  void mailNew(ResultRow& row, const std::string& key) {
    toMail_.erase(key);
    // The send refuses what the mail layer refuses; the dry run says so too.
    if (const AddressCheck checked = checkAddress(row.address); !checked.result) {
      row.status = RowStatus(RowState::CannotSend, reasonInEnglish(checked.result));
      return;
    }
    RowWords words;
    if (const Result worded = rowMail(run_.words, row, run_.ownName, words.subject, words.message); !worded) {
      row.status = RowStatus(RowState::CannotSend, reasonInEnglish(worded));
      return;
    }
    mailed_.emplace(key, row.row);
    if (!run_.options.send) {
      row.status = RowState::WouldSend;
      if (preview(row, words)) sendTest(row, words);
      return;
    }
    if (!stopped()) waitUntil(nextSend_, run_.stop);
    if (stopped()) {
      row.status = RowState::NotSentYet;
      return;
    }
    send(row, words);
  }

  // The row's mail written as the preview's row file, the very bytes --send
  // would hand the server (but for its Date and Message-ID). A mail the send
  // would refuse marks the row; true when the file is written.
  bool preview(ResultRow& row, const RowWords& words) {
    PreviewRoute taken;
    OutgoingMail mail;
    Result built = rowOutgoingMail(row, words, run_, newMessageId(messageIdDomain_), mail);
    if (built) built = sendMail(mail, taken);
    if (!built) {
      row.status = RowStatus(RowState::CannotSend, reasonInEnglish(built));
      return false;
    }
    const std::string path = (std::filesystem::path(previewFolder(run_.folder)) / previewFileName(row.row)).string();
    const Result written = writeFileAtomically(path, taken.message());
    if (!written && previewNotWritten_) previewNotWritten_ = failedBecause(ListFailure::FileNotWritten, path, written);
    return static_cast<bool>(written);
  }

  // While test mails are wanted, the row's mail goes to the test address
  // instead, "[test] " before its subject; the row's status stays what the
  // dry run says. After a test mail that fails, no other is tried.
  void sendTest(const ResultRow& row, const RowWords& words) {
    const bool wanted = !run_.options.testTo.empty() && testMailsSent_ < static_cast<std::size_t>(run_.options.testRows);
    if (!wanted || !testMailFailed_ || run_.stop) return;
    OutgoingMail mail;
    Result sent = rowOutgoingMail(row, words, run_, newMessageId(messageIdDomain_), mail);
    mail.to = run_.options.testTo;
    mail.subject.insert(0, kTestSubjectMark);
    if (sent) sent = sendMail(mail, *run_.account.route);
    if (!sent) testMailFailed_ = sent;
    else ++testMailsSent_;
  }

  // A mail an earlier run handed over but never saw taken goes again only when asked.
  bool mayResend(const RowStatus& earlierStatus) const {
    return earlierStatus.state == RowState::Sending && run_.options.resendUncertain;
  }

  // The row's mail, tried again after a wait while the server turns it
  // down for now. Every try carries the same Message-ID, so that a server
  // that took a try whose answer was lost sees the same mail again.
  void send(ResultRow& row, const RowWords& words) {
    OutgoingMail mail;
    const Result composed = rowOutgoingMail(row, words, run_, messageIdFor(row), mail);
    RecordedRoute recorded(*run_.account.route, [&] {
      row.status = RowStatus(RowState::Sending, mail.messageId);
      saved_();
    });
    const RetryPlan& plan = run_.options.retry;
    Result sent = composed;
    for (int retry = 1;; ++retry) {
      if (run_.options.perMinute > 0) nextSend_ = Clock::now() + kMinute / run_.options.perMinute;
      if (composed) sent = sendMail(mail, recorded);
      noteTry(sent);
      if (sent || !isTemporary(sent) || retry > plan.retries || stopped()) break;
      if (!waitToRetry(row, sent, retry)) return;
    }
    row.status = sent ? RowStatus(RowState::Sent) : RowStatus(RowState::SendFailed, reasonInEnglish(sent));
    saved_();
    noteOutcome(sent);
  }

  // A mail an earlier run handed over without seeing it taken goes again
  // (--resend-uncertain) as the same mail; any other has an ID of its own.
  std::string messageIdFor(const ResultRow& row) const {
    const auto earlier = run_.earlier.find(mailboxKey(row.address));
    if (earlier != run_.earlier.end() && earlier->second.state == RowState::Sending && isMessageId(earlier->second.reason))
      return earlier->second.reason;
    return newMessageId(messageIdDomain_);
  }

  // While the row waits for its next try, it says what is known: "sending"
  // when the server may have the mail, else "not sent yet"; a stop during
  // the wait leaves it so, and false.
  bool waitToRetry(ResultRow& row, const Result& sent, int retry) {
    if (!mayHaveTaken(sent)) {
      row.status = RowState::NotSentYet;
      saved_();
    }
    const std::chrono::milliseconds wait = waitBeforeRetry(run_.options.retry, retry);
    if (run_.progress)
      run_.progress->retrying({row.row, row.address, sent, retry + 1, run_.options.retry.retries + 1,
                               std::chrono::ceil<std::chrono::seconds>(wait)});
    waitUntil(std::max(Clock::now() + wait, nextSend_), run_.stop);
    return !run_.stop;
  }

  // A refused login fails every row alike, and each try risks the account
  // being locked; a server that times out twice in a row (silent, or too
  // slow to take a whole mail) is not coming back.
  void noteTry(const Result& sent) {
    const bool timedOut = sent.failure == MailFailure::MailTimedOut || sent.failure == MailFailure::MailDeadlinePassed;
    timeOutsInARow_ = timedOut ? timeOutsInARow_ + 1 : 0;
    if (sent.failure == MailFailure::LoginRefused || timeOutsInARow_ == kTimeOutsThatStop) stoppedBy_ = sent;
  }

  // A server that cannot be reached at a row's last try, minutes after its
  // first, will not be reached for the next row either.
  void noteOutcome(const Result& sent) {
    mayPassLater_ = mayPassLater_ || mayPassLater(sent);
    if (sent.failure == MailFailure::ServerUnreachable) stoppedBy_ = sent;
    ++(sent ? sent_ : failed_);
    if (!run_.progress) return;
    std::optional<std::chrono::seconds> nextIn;
    if (run_.options.perMinute > 0)
      nextIn = std::chrono::ceil<std::chrono::seconds>(std::max(nextSend_ - Clock::now(), Clock::duration::zero()));
    run_.progress->mailed({sent_, failed_, toMail_.size(), nextIn});
  }

  std::vector<ResultRow>& rows_;
  const MailMergeRun& run_;
  const std::function<void()>& saved_;
  const std::string messageIdDomain_;
  std::map<std::string, std::size_t> mailed_;  // mailbox -> the row it went to (or would)
  Clock::time_point nextSend_ = Clock::now();
  std::set<std::string> toMail_;       // mailboxes still to mail
  std::size_t sent_ = 0, failed_ = 0;  // mails of this run
  int timeOutsInARow_ = 0;
  Result stoppedBy_;  // why the mailing stopped early; ok while it goes on
  bool mayPassLater_ = false;  // a send failed in a way a later run may not meet
  Result previewNotWritten_;    // the first row file of the preview that could not be written
  std::size_t testMailsSent_ = 0;
  Result testMailFailed_;
};

}  // namespace

std::string mailboxKey(const std::string& address) {
  const auto first = address.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  std::string key = address.substr(first, address.find_last_not_of(" \t") - first + 1);
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  return key;
}

EarlierMail earlierMail(const std::vector<ResultRow>& earlierRows) {
  EarlierMail mailed;
  for (const ResultRow& r : earlierRows) {
    const std::string key = mailboxKey(r.address);
    if (key.empty()) continue;
    // "sent" is certain: no later word of the same mailbox makes it uncertain.
    if (r.status.state == RowState::Sent) mailed[key] = r.status;
    else if (r.status.state == RowState::Sending) mailed.emplace(key, r.status);
  }
  return mailed;
}

Result mergeWords(const MailMergeOptions& options, const MailSettings& settings, MailLanguage lineLanguage,
                  const ContactList& list, MergeWords& words) {
  words.language = mailLanguageOf(settings, lineLanguage);
  words.subject = options.subject.value_or(subjectTemplateOf(settings, words.language));
  words.message = options.message;
  words.list = &list;
  if (Result subject = checkMailTemplate(words.subject, MailPart::Subject, &list.headers); !subject)
    return failedBecause(ListFailure::SubjectUnusable, {}, subject);
  if (Result message = checkMailTemplate(words.message, MailPart::Message, &list.headers); !message)
    return failedBecause(ListFailure::MessageUnusable, {}, message);
  return {};
}

Result rowMail(const MergeWords& words, const ResultRow& row, const std::string& ownName, std::string& subject,
               std::string& message) {
  const std::vector<std::string>* cells = nullptr;
  if (words.list && row.row >= 1 && row.row <= words.list->contacts.size()) cells = &words.list->contacts[row.row - 1].cells;
  const MailFields fields{row.name, ownName, words.list ? &words.list->headers : nullptr, cells};
  if (Result filled = fillMailTemplate(words.subject, MailPart::Subject, fields, subject); !filled) return filled;
  return fillMailTemplate(words.message, MailPart::Message, fields, message);
}

Result commandLineAccount(const MailMergeOptions& options, const SendLimits& limits, MailAccount& account) {
  const MailSettings settings = readMailSettings(mailSettingsPath());
  account.from = settings.from;
  account.picture = settings.picture;
  return commandLineRoute(settings, options.passwordFile, account.route, limits);
}

MailingOutcome mailPictures(std::vector<ResultRow>& rows, const MailMergeRun& run, const std::function<void()>& saved) {
  return Merge(rows, run, saved).mailAll();
}

}  // namespace lumora
