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
};

// The table with its header row; cells a spreadsheet would take for a
// formula get a leading apostrophe, which reading takes off again.
std::string resultsCsv(const std::vector<ResultRow>& rows);
std::vector<ResultRow> parseResults(std::string_view text);

// results.csv, or results-K-of-N.csv for shard K of N, so that machines
// sharing one folder keep a file each.
std::string resultsFileName(int shard, int shards);

// Every results file in the folder, row after row, the files oldest first (so
// that where two say something of one file, the later one comes last).
std::vector<ResultRow> readEarlierResults(const std::string& folder);

}  // namespace lumora
