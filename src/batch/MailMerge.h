// A list's pictures mailed, each to its row's address, with the account of
// the mail settings: a text made for each row, duplicate addresses mailed
// once, a paced rate, and never an address mailed twice, however often the
// batch runs. Without --send it is a dry run that says what would be sent,
// with the addresses checked as the send checks them.
#pragma once

#include <csignal>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/ContactList.h"
#include "batch/Progress.h"
#include "batch/Results.h"
#include "batch/Retry.h"
#include "mail/MailRoute.h"
#include "commands/MailText.h"
#include "mail/MailSettings.h"

namespace lumora {

struct MailMergeOptions {
  bool send = false;          // false: a dry run, nothing is mailed
  std::string message;        // the text, a template (commands/MailText.h): {name}, {own}, {column:Header}
  std::string passwordFile;   // the mail account's password; empty: none
  int perMinute = 0;          // at most this many mails a minute; 0: as fast as the server takes them
  bool resendUncertain = false;  // mail again the rows an earlier run handed over but never saw taken
  std::optional<std::string> subject;  // a template too; none: the mail settings' subject or the mail language's
  std::string testTo;         // a dry run's first rows mailed here instead, "[test] " before their subjects; empty: none
  int testRows = 3;           // how many rows' mails go to testTo
  RetryPlan retry;            // a mail the server turns down for now is tried again after these waits
};

// Before the subject of a test mail (--test-to).
inline constexpr std::string_view kTestSubjectMark = "[test] ";

// The words of every row's mail: the templates, checked against the list's
// headers (mergeWords), and the list whose rows' cells fill their columns.
struct MergeWords {
  std::string subject;
  std::string message;
  const ContactList* list = nullptr;  // none: no columns
  MailLanguage language = MailLanguage::Slovenian;  // the mail's (of the settings, else of the greeting line): the default subject, the picture's alt text
};

// The subject and the message of the options (the subject, when they give
// none, of the mail settings or of the mail's language: the settings', else
// `lineLanguage`, the greeting line's), each checked against the list's
// headers: an unknown placeholder or column fails before anything is made or sent.
Result mergeWords(const MailMergeOptions& options, const MailSettings& settings, MailLanguage lineLanguage,
                  const ContactList& list, MergeWords& words);

// The subject and the text of one row's mail, or why the row's cells make
// no usable subject (a line break in a name filled into it).
Result rowMail(const MergeWords& words, const ResultRow& row, const std::string& ownName, std::string& subject,
               std::string& message);

// The sender and the route of the mail settings, or why there are none; the
// route sends within `limits`.
struct MailAccount {
  std::shared_ptr<MailRoute> route;
  std::string from;
  PictureInMail picture = PictureInMail::Inline;
};
// `limits` say how long a send may take, and what stops one under way.
Result commandLineAccount(const MailMergeOptions& options, const SendLimits& limits, MailAccount& account);

// What identifies a mailbox: the address without spaces around it, in lower
// case, so that one friend listed twice or in another row is mailed once.
std::string mailboxKey(const std::string& address);

// Of each mailbox an earlier run mailed: its row's status then, sent or
// sending with the Message-ID (handed over, never seen taken).
using EarlierMail = std::map<std::string, RowStatus>;
EarlierMail earlierMail(const std::vector<ResultRow>& earlierRows);

// Of each mailbox that another shard mails: the row of the whole list that
// mails it, its first row that can be greeted. Every shard reads the whole
// list, so all agree on it without a word between them.
using OtherShardsMail = std::map<std::string, std::size_t>;

struct MailMergeRun {
  const MailMergeOptions& options;
  const std::string& ownName;
  const std::string& folder;           // where the pictures are
  const MailAccount& account;          // unused in a dry run
  const EarlierMail& earlier;          // never mailed again, unless uncertain and options.resendUncertain
  const OtherShardsMail& otherShards;  // never mailed by this shard
  const volatile std::sig_atomic_t& stop;  // set: no further mail is sent, nor a wait to try one again waited out
  const MergeWords& words;
  MailProgress* progress = nullptr;    // told of each mail and each wait to try one again; none: silent
};

// How a mailing ended.
struct MailingOutcome {
  Result stoppedBy;           // why it stopped before the end of the list; success when it did not
  bool mayPassLater = false;  // a send failed in a way a later run may not meet (a 4xx reply, a time-out)
  Result previewNotWritten;   // a dry run: why a row's preview could not be written; success when all were
  std::size_t testMailsSent = 0;
  Result testMailFailed;      // why a test mail was not sent, after which no other went; success when none failed
};

// Mails the rows whose picture is made, in list order, and sets their
// status. `saved` is called as each try of a mail is handed over
// ("sending"), after it, and when a mail turned down for now waits to be
// tried again ("not sent yet", or still "sending" when the server may have
// it), so that a run cut short still knows what it may have mailed. A mail
// turned down for good, or for now on every try, marks its row and the
// others go on. The mailing stops, the rows left "not sent yet", when the
// account is refused, the server times out twice in a row, or the server
// cannot be reached on a row's last try.
// A dry run writes each row's mail, as --send would send it, into the
// preview folder (batch/MailPreview.h), and with options.testTo mails the
// first options.testRows of them there; no row's status says it was sent.
MailingOutcome mailPictures(std::vector<ResultRow>& rows, const MailMergeRun& run, const std::function<void()>& saved);

}  // namespace lumora
