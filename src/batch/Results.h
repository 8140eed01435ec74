// The results file of a batch: one row per row of the list (or of this
// machine's share of it), saying what became of it. It is rewritten whole, in
// place, as the batch goes on, and read back by the next run of the same
// command, which goes on where this one stopped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace lumora {

// What became of a row.
namespace status {
inline constexpr std::string_view kDone = "done";            // its picture made in this run
inline constexpr std::string_view kSkipped = "skipped";      // its picture complete from a run before
inline constexpr std::string_view kFailed = "failed: ";      // and why: no picture
inline constexpr std::string_view kNotDone = "not done";     // the run was stopped before it
inline constexpr std::string_view kWouldSend = "would send";  // a dry run: --send would mail it
inline constexpr std::string_view kSent = "sent";
inline constexpr std::string_view kSendFailed = "send failed: ";  // and why
inline constexpr std::string_view kNotSent = "not sent: ";        // and why (an address mailed already)
inline constexpr std::string_view kCannotSend = "cannot send: ";  // and why: an address the mail layer refuses
inline constexpr std::string_view kSending = "sending: ";         // and its Message-ID: handed over, never confirmed
inline constexpr std::string_view kNotSentYet = "not sent yet";   // its picture made; the mailing stopped before it
}  // namespace status

// A status with its reason, on one line: "failed: " and why.
std::string statusWithReason(std::string_view status, std::string_view why);

// True when the status says the row's picture was complete.
bool pictureWasMade(std::string_view status);

struct ResultRow {
  std::size_t row = 0;  // in the list, from 1
  std::string name;
  std::string address;
  std::string seed;     // empty for a row that could not be greeted
  std::string file;     // in the folder; empty when there is none
  std::string status;

  bool operator==(const ResultRow&) const = default;
};

// The table with its header row; cells a spreadsheet would take for a
// formula, and cells that start with an apostrophe, get a leading apostrophe,
// which reading takes off again: reading gives back exactly the rows written.
std::string resultsCsv(const std::vector<ResultRow>& rows);

// The rows of a results file, as written or saved again by a spreadsheet
// (comma or semicolon, found in the header row). A file that cannot be read
// whole has a problem: what a run knows of earlier mail must never be lost.
struct ParsedResults {
  std::vector<ResultRow> rows;
  std::string problem;  // empty when every line was read
};
ParsedResults parseResults(std::string_view text);

// results.csv, or results-K-of-N.csv for shard K of N, so that machines
// sharing one folder keep a file each.
std::string resultsFileName(int shard, int shards);

// Every results file in the folder, row after row, the files oldest first (so
// that where two say something of one file, the later one comes last); the
// problem names the file that cannot be read.
ParsedResults readEarlierResults(const std::string& folder);

}  // namespace lumora
