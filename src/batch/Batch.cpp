#include "batch/Batch.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <system_error>

#include "batch/FileNames.h"
#include "batch/GreetingWorkers.h"
#include "batch/Progress.h"
#include "batch/Results.h"
#include "compose/Greeting.h"
#include "output/Messages.h"
#include "output/Output.h"

namespace lumora {

namespace {

namespace fs = std::filesystem;

constexpr auto kSaveResultsEvery = std::chrono::seconds(2);

volatile std::sig_atomic_t stopRequested = 0;
void requestStop(int) { stopRequested = 1; }

// SIGINT and SIGTERM ask the batch to stop after the greetings being made.
class StopSignals {
 public:
  StopSignals() {
    stopRequested = 0;
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &interrupt_);
    sigaction(SIGTERM, &action, &terminate_);
  }
  ~StopSignals() {
    sigaction(SIGINT, &interrupt_, nullptr);
    sigaction(SIGTERM, &terminate_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct sigaction interrupt_ {}, terminate_ {};
};

struct Batch {
  Batch(const BatchOptions& o, std::ostream& m) : options(o), messages(m) {}

  const BatchOptions& options;
  std::ostream& messages;
  std::vector<ResultRow> rows;        // this share's, in list order
  std::vector<GreetingJob> jobs;      // the pictures still to make
  std::vector<std::size_t> jobRows;   // the row of each job
  std::vector<bool> sentBefore;       // of each row: an earlier run mailed its picture
  std::size_t made = 0, skipped = 0;  // pictures made in this run, and complete from earlier runs
  MailAccount mailAccount;            // when mailing
  std::string resultsPath;
  std::chrono::steady_clock::time_point resultsSaved = std::chrono::steady_clock::now();

  int fail(const std::string& line) const {
    messages << "lumora-render: " << line << "\n";
    return 1;
  }
};

bool inShare(std::size_t position, const BatchOptions& o) {
  return position % static_cast<std::size_t>(o.shards) == static_cast<std::size_t>(o.shard - 1);
}

// Every row of the list gets its file name, in list order, so that the
// shards of one list agree on them; this share keeps its own rows.
std::vector<ResultRow> plannedRows(const std::vector<Contact>& contacts, const BatchOptions& o) {
  PictureFileNames names(o.format == ImageFormat::Png ? ".png" : ".bmp");
  std::vector<ResultRow> rows;
  for (std::size_t position = 0; position < contacts.size(); ++position) {
    const Contact& c = contacts[position];
    ResultRow row{position + 1, c.name, c.address, {}, {}, {}};
    if (c.problem.empty()) {
      row.seed = std::to_string(seedOfNames(c.name, o.ownName));
      row.file = names.nameFor(c.name);
    } else {
      row.status = statusWithReason(status::kFailed, c.problem + " (line " + std::to_string(c.line) + ")");
    }
    if (inShare(position, o)) rows.push_back(std::move(row));
  }
  return rows;
}

bool isCompletePicture(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(fs::symlink_status(path, error));
}

// A row whose file the latest earlier run made, for the same name and seed,
// and which is still there, is skipped; the others become jobs.
void planJobs(Batch& b) {
  b.sentBefore.assign(b.rows.size(), false);
  std::map<std::string, ResultRow> earlier;
  for (ResultRow& r : readEarlierResults(b.options.outDir))
    if (!r.file.empty()) earlier[r.file] = std::move(r);
  for (std::size_t k = 0; k < b.rows.size(); ++k) {
    ResultRow& row = b.rows[k];
    if (row.file.empty()) continue;
    const fs::path path = fs::path(b.options.outDir) / row.file;
    const auto before = earlier.find(row.file);
    b.sentBefore[k] = before != earlier.end() && before->second.status == status::kSent &&
                      before->second.name == row.name && before->second.address == row.address;
    if (before != earlier.end() && pictureWasMade(before->second.status) && before->second.name == row.name &&
        before->second.seed == row.seed && isCompletePicture(path)) {
      row.status = status::kSkipped;
      ++b.skipped;
      continue;
    }
    row.status = status::kNotDone;
    b.jobs.push_back({row.name, path.string()});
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
  const GreetingFinished finished = [&](std::size_t job, const std::string& failure) {
    b.rows[b.jobRows[job]].status = failure.empty() ? std::string(status::kDone) : statusWithReason(status::kFailed, failure);
    b.made += failure.empty();
    progress.advance();
    if (std::chrono::steady_clock::now() - b.resultsSaved >= kSaveResultsEvery) saveResults(b);
  };
  makeGreetings(b.jobs, settings, finished, stopRequested);
  progress.finish();
}

void mailTheList(Batch& b) {
  const MailMergeRun run{*b.options.mail, b.options.ownName, b.options.outDir, b.mailAccount, b.sentBefore, stopRequested};
  mailPictures(b.rows, run, [&] { saveResults(b); });
}

std::size_t countOf(const Batch& b, std::string_view status, bool withReason = false) {
  return std::count_if(b.rows.begin(), b.rows.end(), [&](const ResultRow& r) {
    return withReason ? r.status.starts_with(status) : r.status == status;
  });
}

std::string mailSummary(const Batch& b) {
  if (!b.options.mail->send)
    return std::to_string(countOf(b, status::kWouldSend)) + " would be sent (with --send)";
  std::string line = std::to_string(countOf(b, status::kSent)) + " sent";
  if (const std::size_t failed = countOf(b, status::kSendFailed, true); failed > 0)
    line += ", " + std::to_string(failed) + " send failed";
  return line;
}

std::string summary(const Batch& b) {
  std::string line = std::to_string(b.rows.size()) + (b.rows.size() == 1 ? " row: " : " rows: ") +
                     std::to_string(b.made) + " done, " + std::to_string(b.skipped) + " skipped, " +
                     std::to_string(countOf(b, status::kFailed, true)) + " failed";
  if (const std::size_t notDone = countOf(b, status::kNotDone); notDone > 0)
    line += ", " + std::to_string(notDone) + " not done";
  if (b.options.mail) line += "; " + mailSummary(b);
  return line + "; results in " + b.resultsPath;
}

int exitStatus(const Batch& b) {
  if (stopRequested) return 130;
  for (const ResultRow& r : b.rows)
    if (r.status.starts_with(status::kFailed) || r.status.starts_with(status::kSendFailed)) return 1;
  return 0;
}

}  // namespace

int runBatch(const BatchOptions& options, std::ostream& messages) {
  Batch b(options, messages);
  const ContactList list = readContactList(options.list, options.columns);
  if (!list.error.empty()) return b.fail(list.error);

  std::error_code error;
  fs::create_directories(options.outDir, error);
  if (!fs::is_directory(options.outDir))
    return b.fail("cannot make the folder " + options.outDir + ": " + (error ? error.message() : "a file has its name"));
  if (const Result fonts = loadFonts(); !fonts) return b.fail(reasonInEnglish(fonts));
  if (options.mail && options.mail->send)
    // SIGINT and SIGTERM end a send under way, too.
    if (const Result account = commandLineAccount(*options.mail, b.mailAccount, {.stopSignal = &stopRequested}); !account)
      return b.fail("cannot send: " + reasonInEnglish(account));

  b.rows = plannedRows(list.contacts, options);
  b.resultsPath = (fs::path(options.outDir) / resultsFileName(options.shard, options.shards)).string();
  planJobs(b);
  {
    const StopSignals stopSignals;
    makePictures(b);
    if (options.mail) mailTheList(b);
  }
  if (const Result saved = saveResults(b); !saved)
    return b.fail("cannot write " + b.resultsPath + ": " + reasonInEnglish(saved));
  if (!options.quiet) messages << "lumora-render: " << summary(b) << "\n";
  return exitStatus(b);
}

}  // namespace lumora
