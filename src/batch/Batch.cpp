#include "batch/Batch.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <system_error>

#include "batch/ContactSheet.h"
#include "batch/FileNames.h"
#include "batch/FolderLock.h"
#include "batch/GreetingWorkers.h"
#include "batch/MailPreview.h"
#include "batch/Progress.h"
#include "batch/Results.h"
#include "batch/ScheduledSend.h"
#include "batch/ShardRecord.h"
#include "compose/Greeting.h"
#include "commands/ExitStatus.h"
#include "commands/GreetingNotes.h"
#include "commands/Messages.h"
#include "commands/SendWait.h"
#include "compose/GreetingLine.h"
#include "platform/StopSignals.h"
#include "commands/ListFailures.h"

namespace lumora {

namespace {

namespace fs = std::filesystem;

constexpr auto kSaveResultsEvery = std::chrono::seconds(2);

struct Batch {
  Batch(const BatchOptions& o, std::ostream& m) : options(o), messages(m) {}

  const BatchOptions& options;
  std::ostream& messages;
  std::vector<ResultRow> rows;        // this share's, in list order
  std::vector<GreetingChoices> rowChoices;  // the greeting line's words and the variant of each of rows
  std::vector<GreetingJob> jobs;      // the pictures still to make
  std::vector<std::size_t> jobRows;   // the row of each job
  EarlierMail earlierMail;            // the mailboxes earlier runs mailed
  OtherShardsMail otherShardsMail;    // the mailboxes other shards mail, and the row of each
  std::size_t made = 0, skipped = 0;  // pictures made in this run, and complete from earlier runs
  MailAccount mailAccount;            // when mailing
  MergeWords mailWords;               // when mailing
  Result mailStoppedBy;               // why the mailing stopped before the end of the list
  Result previewNotWritten;           // a dry run: why a file of its preview could not be written
  std::size_t testMailsSent = 0;      // --test-to
  Result testMailFailed;
  bool mayPassLater = false;          // a row failed in a way a later run may not meet (a full disk, a busy server)
  std::string resultsPath;
  std::chrono::steady_clock::time_point resultsSaved = std::chrono::steady_clock::now();

  // Says why the run cannot go on; returns the exit status.
  int fail(const Result& why, int status) const {
    messages << "lumora-render: " << reasonInEnglish(why) << "\n";
    return exitStatusOf(why, status);
  }
};

bool inShare(std::size_t position, const BatchOptions& o) {
  return position % static_cast<std::size_t>(o.shards) == static_cast<std::size_t>(o.shard - 1);
}

// The run's choices with the row's own greeting text and variant, where it has them.
GreetingChoices choicesOfRow(const Contact& c, const BatchOptions& o) {
  GreetingChoices choices = o.choices;
  if (!c.greeting.empty()) choices.text = c.greeting;
  if (!c.variant.empty()) choices.variant = variantOfCell(c.variant).value_or(0);
  return choices;
}

// Every row of the list gets its file name, in list order, so that the
// shards of one list agree on them; this share keeps its own rows, and the
// choices of each.
void planRows(Batch& b, const std::vector<Contact>& contacts) {
  const BatchOptions& o = b.options;
  PictureFileNames names(o.format == ImageFormat::Png ? ".png" : ".bmp");
  for (std::size_t position = 0; position < contacts.size(); ++position) {
    const Contact& c = contacts[position];
    ResultRow row{position + 1, c.name, c.address, {}, {}, {}};
    if (c.usable) {
      row.seed = std::to_string(seedOfNames(c.name, o.ownName));
      row.file = names.nameFor(c.name);
      row.variant = choicesOfRow(c, o).variant;
    } else {
      const Result why = failedBecause(ListFailure::RowNotGreetable, std::to_string(c.line), c.usable);
      row.status = RowStatus(RowState::Failed, reasonInEnglish(why));
    }
    if (!inShare(position, o)) continue;
    b.rows.push_back(std::move(row));
    b.rowChoices.push_back(choicesOfRow(c, o));
  }
}

// The mailboxes whose first row that can be greeted, in the whole list, is
// another shard's: that row's shard mails them, and no other.
OtherShardsMail otherShardsMail(const std::vector<Contact>& contacts, const BatchOptions& o) {
  std::map<std::string, std::size_t> firstRows;
  OtherShardsMail others;
  for (std::size_t position = 0; position < contacts.size(); ++position) {
    const std::string key = mailboxKey(contacts[position].address);
    if (key.empty() || !contacts[position].usable || !firstRows.emplace(key, position + 1).second) continue;
    if (!inShare(position, o)) others.emplace(key, position + 1);
  }
  return others;
}

bool sendsMail(const BatchOptions& o) { return o.mail && o.mail->send; }

// What earlier runs said of the mail to the row's mailbox: that a mail went
// there (or may have) from any row, else the row's own word when its earlier
// row was of the same mailbox. A run keeps it until its own mailing says
// more, so that results saved on the way, or by a run that does not mail,
// never forget a mail.
std::optional<RowStatus> earlierMailWord(const Batch& b, const ResultRow& row, const ResultRow* before) {
  const std::string key = mailboxKey(row.address);
  if (const auto mailed = b.earlierMail.find(key); mailed != b.earlierMail.end()) return mailed->second;
  if (before && isMailStatus(before->status) && mailboxKey(before->address) == key) return before->status;
  return std::nullopt;
}

// A row whose picture is there: what earlier runs said of its mail, else
// `made` ("done", "skipped"); in a run that sends, "not sent yet" until its
// mail goes.
RowStatus pictureThere(const Batch& b, const ResultRow& row, const ResultRow* before, RowState made) {
  return earlierMailWord(b, row, before).value_or(sendsMail(b.options) ? RowState::NotSentYet : made);
}

bool isCompletePicture(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(fs::symlink_status(path, error));
}

// A row whose file the latest earlier run made, for the same name and seed,
// and which is still there, is skipped; the others become jobs.
void planJobs(Batch& b, std::vector<ResultRow> earlierRows) {
  b.earlierMail = earlierMail(earlierRows);
  std::map<std::string, ResultRow> earlier;
  for (ResultRow& r : earlierRows)
    if (!r.file.empty()) earlier[r.file] = std::move(r);
  for (std::size_t k = 0; k < b.rows.size(); ++k) {
    ResultRow& row = b.rows[k];
    if (row.file.empty()) continue;
    const fs::path path = fs::path(b.options.outDir) / row.file;
    const auto before = earlier.find(row.file);
    if (before != earlier.end() && pictureWasMade(before->second.status) && before->second.name == row.name &&
        before->second.seed == row.seed && before->second.variant == row.variant && isCompletePicture(path)) {
      row.status = pictureThere(b, row, &before->second, RowState::Skipped);
      ++b.skipped;
      continue;
    }
    row.status = RowState::NotDone;
    b.jobs.push_back({row.name, path.string(), b.rowChoices[k]});
    b.jobRows.push_back(k);
  }
}

Result saveResults(Batch& b) {
  b.resultsSaved = std::chrono::steady_clock::now();
  return writeFileAtomically(b.resultsPath, resultsCsv(b.rows));
}

ProgressStyle progressStyle(const BatchOptions& o) {
  if (o.quiet) return ProgressStyle::Quiet;
  return isatty(STDERR_FILENO) ? ProgressStyle::Bar : ProgressStyle::Lines;
}

void makePictures(Batch& b) {
  // Greetings side by side share the cores already: each deforms on one
  // thread unless told otherwise.
  const std::optional<int> threads = b.options.threads ? b.options.threads
                                     : b.options.jobs > 1 ? std::optional<int>(1)
                                                          : std::nullopt;
  const GreetingSettings settings{b.options.ownName, b.options.format, comingYear(SystemClock().now()),
                                  b.options.jobs, threads};
  Progress progress(b.jobs.size(), progressStyle(b.options), b.messages);
  const GreetingFinished finished = [&](std::size_t job, const Result& outcome) {
    ResultRow& row = b.rows[b.jobRows[job]];
    row.status = outcome ? pictureThere(b, row, nullptr, RowState::Done)
                         : RowStatus(RowState::Failed, reasonInEnglish(outcome));
    b.made += static_cast<bool>(outcome);
    b.mayPassLater = b.mayPassLater || mayPassLater(outcome);
    progress.advance();
    if (std::chrono::steady_clock::now() - b.resultsSaved >= kSaveResultsEvery) saveResults(b);
  };
  makeGreetings(b.jobs, settings, finished, stopRequested);
  progress.finish();
}

// Until the time of --send-at, with everything made and checked; the results
// meanwhile say what a run stopped now leaves (earlier runs' mail as it was,
// the rest "not sent yet"), so that one killed in the wait loses nothing.
void waitForTheTime(Batch& b) {
  std::vector<ResultRow> waiting = b.rows;
  const volatile std::sig_atomic_t stopped = 1;
  mailPictures(waiting, {*b.options.mail, b.options.ownName, b.options.outDir, b.mailAccount, b.earlierMail,
                         b.otherShardsMail, stopped, b.mailWords}, [] {});
  writeFileAtomically(b.resultsPath, resultsCsv(waiting));  // a failure shows in the save after the mailing
  waitToSend(*b.options.sendAt, stopRequested, [&](const std::string& line) {
    if (!b.options.quiet) b.messages << "lumora-render: " << line << "\n";
  });
}

void mailTheList(Batch& b) {
  if (b.options.sendAt && b.options.mail->send) waitForTheTime(b);
  MailProgress progress(progressStyle(b.options), b.messages);
  const MailMergeRun run{*b.options.mail, b.options.ownName, b.options.outDir, b.mailAccount, b.earlierMail,
                         b.otherShardsMail, stopRequested, b.mailWords, &progress};
  const MailingOutcome mailing = mailPictures(b.rows, run, [&] { saveResults(b); });
  progress.finish();
  b.mailStoppedBy = mailing.stoppedBy;
  b.previewNotWritten = mailing.previewNotWritten;
  b.testMailsSent = mailing.testMailsSent;
  b.testMailFailed = mailing.testMailFailed;
  b.mayPassLater = b.mayPassLater || mailing.mayPassLater || mayPassLater(mailing.stoppedBy) ||
                   mayPassLater(mailing.previewNotWritten) || mayPassLater(mailing.testMailFailed);
}

bool isDryRun(const BatchOptions& o) { return o.mail && !o.mail->send; }

std::string contactSheetPath(const BatchOptions& o) {
  return (fs::path(previewFolder(o.outDir)) / contactSheetFileName(o.shard, o.shards)).string();
}

// The dry run's contact sheet, beside the rows' mails.
void writeContactSheet(Batch& b) {
  const ContactSheet sheet{b.rows, b.mailWords, b.options.ownName, b.otherShardsMail};
  const std::string path = contactSheetPath(b.options);
  if (const Result written = writeFileAtomically(path, contactSheetHtml(sheet)); !written && b.previewNotWritten)
    b.previewNotWritten = failedBecause(ListFailure::FileNotWritten, path, written);
}

std::size_t countOf(const Batch& b, RowState state) {
  return std::count_if(b.rows.begin(), b.rows.end(), [&](const ResultRow& r) { return r.status.state == state; });
}

// "3, 7": the rows an earlier run handed over without seeing them taken.
std::string uncertainRows(const Batch& b) {
  std::string list;
  for (const ResultRow& r : b.rows)
    if (r.status.state == RowState::Sending) list += (list.empty() ? "" : ", ") + std::to_string(r.row);
  return list;
}

std::string mailSummary(const Batch& b) {
  std::string line = b.options.mail->send ? std::to_string(countOf(b, RowState::Sent)) + " sent"
                                          : std::to_string(countOf(b, RowState::WouldSend)) + " would be sent (with --send)";
  if (const std::size_t failed = countOf(b, RowState::SendFailed); failed > 0)
    line += ", " + std::to_string(failed) + " send failed";
  if (const std::size_t refused = countOf(b, RowState::CannotSend); refused > 0)
    line += ", " + std::to_string(refused) + " with an address that cannot be mailed";
  if (const std::size_t waiting = countOf(b, RowState::NotSentYet); waiting > 0)
    line += ", " + std::to_string(waiting) + " not sent yet";
  if (const std::string uncertain = uncertainRows(b); !uncertain.empty())
    line += ", possibly sent by an earlier run that ended before the server's answer (rows " + uncertain +
            "; --resend-uncertain mails them again)";
  if (!b.options.mail->testTo.empty())
    line += ", " + std::to_string(b.testMailsSent) + (b.testMailsSent == 1 ? " test mail" : " test mails") + " sent to " +
            b.options.mail->testTo;
  if (isDryRun(b.options)) line += "; preview in " + contactSheetPath(b.options);
  return line;
}

std::string shardFraction(const BatchOptions& o) { return std::to_string(o.shard) + "/" + std::to_string(o.shards); }

// "shard 3/4", with what chose it when a cluster engine did.
std::string shardText(const BatchOptions& o) {
  const std::string text = "shard " + shardFraction(o);
  return o.shardChosenBy.empty() ? text : text + " (" + o.shardChosenBy + ")";
}

bool isSharded(const BatchOptions& o) { return o.shards > 1 || !o.shardChosenBy.empty(); }

// Beside the shard's results: which shard of which list they are.
Result saveShardRecord(const BatchOptions& o, const std::vector<Contact>& contacts) {
  const ShardRecord record{o.shard,
                           o.shards,
                           o.shardChosenBy.empty() ? "--shard " + shardFraction(o) : o.shardChosenBy,
                           o.list,
                           contacts.size(),
                           listFingerprint(contacts),
                           o.ownName,
                           programVersion()};
  const std::string path = (fs::path(o.outDir) / shardRecordFileName(o.shard, o.shards)).string();
  const Result saved = writeFileAtomically(path, shardRecordJson(record));
  return saved ? saved : failedBecause(ListFailure::FileNotWritten, path, saved);
}

std::string summary(const Batch& b) {
  std::string line = (isSharded(b.options) ? shardText(b.options) + ": " : "") + std::to_string(b.rows.size()) + (b.rows.size() == 1 ? " row: " : " rows: ") +
                     std::to_string(b.made) + " done, " + std::to_string(b.skipped) + " skipped, " +
                     std::to_string(countOf(b, RowState::Failed)) + " failed";
  if (const std::size_t notDone = countOf(b, RowState::NotDone); notDone > 0)
    line += ", " + std::to_string(notDone) + " not done";
  if (b.options.mail) line += "; " + mailSummary(b);
  return line + "; results in " + b.resultsPath;
}

// A list read in a code page its bytes suggested says which.
std::string assumedEncodingNote(const ContactList& list) {
  if (!list.assumedEncoding) return {};
  return "; the list was read as " + std::string(encodingName(*list.assumedEncoding)) + " (--encoding to choose)";
}

// The language of the list's greeting lines, which the mail speaks unless its settings choose one.
MailLanguage lineLanguage(const GreetingChoices& choices) {
  return choices.language == GreetingLanguage::English ? MailLanguage::English : MailLanguage::Slovenian;
}

// Whether a mail's words read a column of the list, whose cells are then kept.
bool mailNamesColumns(const MailMergeOptions& mail, const MailSettings& settings) {
  constexpr std::string_view kColumn = "{column:";
  return mail.message.find(kColumn) != std::string::npos ||
         mail.subject.value_or(settings.subject).find(kColumn) != std::string::npos;
}

// A row left for a later run: its picture failed, or, in a run that mails, its mail.
bool isUnfinished(const ResultRow& r, bool mailing) {
  switch (r.status.state) {
    case RowState::Failed: return true;
    case RowState::SendFailed:
    case RowState::CannotSend:
    case RowState::Sending:
    case RowState::NotSentYet: return mailing;
    default: return false;
  }
}

// A run that a rerun may finish says so before any row that failed for good.
int exitStatus(const Batch& b) {
  if (stopRequested || b.mayPassLater) return ExitStatus::TryAgain;
  const bool mailing = b.options.mail.has_value();
  const auto unfinished = [&](const ResultRow& r) { return isUnfinished(r, mailing); };
  if (!b.mailStoppedBy || !b.previewNotWritten || !b.testMailFailed || std::any_of(b.rows.begin(), b.rows.end(), unfinished))
    return ExitStatus::Failed;
  return ExitStatus::Done;
}

}  // namespace

int runBatch(const BatchOptions& options, std::ostream& messages) {
  Batch b(options, messages);
  const MailSettings mailSettings = options.mail ? readMailSettings(mailSettingsPath()) : MailSettings();
  ListColumns columns = options.columns;
  columns.keepCells = options.mail && mailNamesColumns(*options.mail, mailSettings);
  const ContactList list = readContactList(options.list, columns, options.encoding);
  if (!list.read) return b.fail(list.read, ExitStatus::Unusable);
  if (options.mail)
    if (const Result worded = mergeWords(*options.mail, mailSettings, lineLanguage(options.choices), list, b.mailWords); !worded)
      return b.fail(worded, ExitStatus::Unusable);

  if (options.sendAt)
    if (const Result due = sendTimeUsable(options.outDir, options.shard, options.shards, *options.sendAt,
                                          std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
        !due)
      return b.fail(due, ExitStatus::Unusable);
  if (const Result folder = makeFolders(options.outDir); !folder)
    return b.fail(failedBecause(ListFailure::FolderNotMade, options.outDir, folder), ExitStatus::Failed);
  FolderLock lock;
  if (const Result claimed = lock.claim(options.outDir, options.shard, options.shards); !claimed)
    return b.fail(claimed, ExitStatus::Failed);
  ParsedResults earlier = readEarlierResults(options.outDir);
  if (!earlier.problem.empty()) return b.fail(failed(ListFailure::ResultsUnreadable, earlier.problem), ExitStatus::Failed);
  if (options.sendAt)
    if (const Result noted = noteSendTime(options.outDir, options.shard, options.shards, *options.sendAt); !noted)
      return b.fail(noted, ExitStatus::Failed);
  if (const Result fonts = loadFonts(); !fonts) return b.fail(fonts, ExitStatus::Failed);
  if (isDryRun(options))
    if (const Result prepared = preparePreviewFolder(options.outDir, options.shard, options.shards); !prepared)
      return b.fail(prepared, ExitStatus::Failed);
  if (options.mail) b.mailAccount.from = mailSettings.from;  // the sender the preview shows
  if (options.mail && (options.mail->send || !options.mail->testTo.empty()))
    // SIGINT and SIGTERM cut short a mail being sent, too.
    if (const Result account = commandLineAccount(*options.mail, {.stopSignal = &stopRequested}, b.mailAccount); !account)
      return b.fail(failedBecause(ListFailure::AccountUnusable, {}, account), ExitStatus::Failed);

  if (isSharded(options)) {
    // An engine's log says which shard ran, even with --quiet.
    if (!options.shardChosenBy.empty()) messages << "lumora-render: " << shardText(options) << "\n";
    if (const Result saved = saveShardRecord(options, list.contacts); !saved) return b.fail(saved, ExitStatus::Failed);
  }
  planRows(b, list.contacts);
  b.otherShardsMail = otherShardsMail(list.contacts, options);
  b.resultsPath = (fs::path(options.outDir) / resultsFileName(options.shard, options.shards)).string();
  planJobs(b, std::move(earlier.rows));
  {
    const StopSignals stopSignals;  // the batch stops after the greetings being made
    makePictures(b);
    if (options.mail) mailTheList(b);
    if (isDryRun(options)) writeContactSheet(b);
  }
  if (const Result saved = saveResults(b); !saved)
    return b.fail(failedBecause(ListFailure::FileNotWritten, b.resultsPath, saved), ExitStatus::Failed);
  if (!b.mailStoppedBy) b.fail(failedBecause(ListFailure::MailingStopped, {}, b.mailStoppedBy), ExitStatus::Failed);
  if (!b.previewNotWritten) b.fail(b.previewNotWritten, ExitStatus::Failed);
  if (!b.testMailFailed)
    b.fail(failedBecause(ListFailure::TestMailNotSent, options.mail->testTo, b.testMailFailed), ExitStatus::Failed);
  if (!options.quiet) messages << "lumora-render: " << summary(b) << assumedEncodingNote(list) << "\n";
  return exitStatus(b);
}

}  // namespace lumora
