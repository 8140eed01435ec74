// The results file of a batch: one row per row of the list (or of this
// machine's share of it), saying what became of it. It is rewritten whole, in
// place, as the batch goes on, and read back by the next run of the same
// command, which goes on where this one stopped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace lumora {

// What became of a row.
enum class RowState {
  Done,        // its picture made in this run
  Skipped,     // its picture complete from a run before
  Failed,      // and why: no picture
  NotDone,     // the run was stopped before it
  WouldSend,   // a dry run: --send would mail it
  Sent,
  SendFailed,  // and why
  NotSent,     // and why (no address, an address mailed already)
  CannotSend,  // and why: an address the mail layer refuses
  Sending,     // and its Message-ID: handed over, never confirmed
  NotSentYet,  // its picture made; the mailing stopped before it
};

// A row's state and, for the states that have one, why (or the Message-ID),
// on one line: line breaks and tabs in it become spaces. A state without a
// reason keeps none.
struct RowStatus {
  RowStatus(RowState s = RowState::NotDone, std::string_view why = {});

  RowState state;
  std::string reason;

  bool operator==(const RowStatus&) const = default;
};

// The status as results.csv says it: "done", "failed: " and why.
std::string statusText(const RowStatus& status);

// The status a text of statusText says; nothing for any other text.
std::optional<RowStatus> statusOfText(std::string_view text);

// True when the status says the row's picture was complete.
bool pictureWasMade(const RowStatus& status);

// True when the status says what became of the row's mail (or would, in a dry run).
bool isMailStatus(const RowStatus& status);

struct ResultRow {
  std::size_t row = 0;  // in the list, from 1
  std::string name;
  std::string address;
  std::string seed;     // empty for a row that could not be greeted
  std::string file;     // in the folder; empty when there is none
  RowStatus status;
  int variant = 0;      // which picture of the names: 0 their own

  bool operator==(const ResultRow&) const = default;
};

// The table with its header row; cells a spreadsheet would take for a
// formula, and cells that start with an apostrophe, get a leading apostrophe,
// which reading takes off again: reading gives back exactly the rows written.
// A status that is no status of statusText is a problem.
std::string resultsCsv(const std::vector<ResultRow>& rows);

// The rows of a results file, as written or saved again by a spreadsheet
// (comma or semicolon, found in the header row), also one written before
// results had a variant column (every row's variant is then 0). A file that cannot be read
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
