/*
 * Writes and reads the results table. resultsCsv writes seven columns, with each status as words
 * and any cell a spreadsheet could take for a formula guarded by an apostrophe. parseResults reads
 * such a file back, with or without the variant column, taking the guard off. RowStatus,
 * statusText and statusOfText turn states into the words of kStatusWords and back, with the reason
 * after the words of a state that has one. readEarlierResults joins every results*.csv of a
 * folder, oldest first.
 */
#include "batch/Results.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "batch/Csv.h"

namespace lumora {

namespace {

namespace fs = std::filesystem;

// The columns every results file has; those written since a greeting may be
// another picture of its names add "variant", and a file without it holds
// variant 0 on every row.
const std::vector<std::string> kHeader = {"row", "name", "address", "seed", "file", "status"};
constexpr const char* kHeaderLine = "row,name,address,seed,file,status";
constexpr const char* kVariantHeader = "variant";

// The words of each state in results.csv; a state with a reason ends in a
// space, and the reason follows it.
struct StatusWords {
  RowState state;
  std::string_view text;
};
constexpr StatusWords kStatusWords[] = {
    {RowState::Done, "done"},
    {RowState::Skipped, "skipped"},
    {RowState::Failed, "failed: "},
    {RowState::NotDone, "not done"},
    {RowState::WouldSend, "would send"},
    {RowState::Sent, "sent"},
    {RowState::SendFailed, "send failed: "},
    {RowState::NotSent, "not sent: "},
    {RowState::CannotSend, "cannot send: "},
    {RowState::Sending, "sending: "},
    {RowState::NotSentYet, "not sent yet"},
};

const StatusWords& wordsOf(RowState state) {
  return *std::find_if(std::begin(kStatusWords), std::end(kStatusWords),
                       [&](const StatusWords& words) { return words.state == state; });
}

// "failed: " takes a reason after it; "not sent yet" takes none and must match whole.
bool hasReason(const StatusWords& words) { return words.text.ends_with(' '); }

// A cell a spreadsheet would take for a formula, or one that starts with the
// apostrophe the guard adds, so that reading can take off exactly one.
bool needsGuard(std::string_view cell) {
  // The apostrophe is in the set so a cell already starting with one is guarded too: "'x" is
  // written "''x" and read back as "'x", while "=SUM(A1)" becomes "'=SUM(A1)" and returns
  // unchanged.
  return !cell.empty() && std::string_view("=+-@\t\r'").find(cell.front()) != std::string_view::npos;
}

std::string spreadsheetSafe(const std::string& cell) { return needsGuard(cell) ? "'" + cell : cell; }

std::string asWritten(const std::string& cell) {
  // A lone "'", or "'x" whose rest needs no guard, is kept as it is, since the guard never
  // produced it.
  return cell.size() > 1 && cell.front() == '\'' && needsGuard(std::string_view(cell).substr(1)) ? cell.substr(1) : cell;
}

std::string_view withoutByteOrderMark(std::string_view text) {
  return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

bool isBlank(const CsvRecord& record) {
  // A line with an unclosed quote is kept even when its fields are empty, so readRow can report
  // it.
  return !record.quoteOpen &&
         std::all_of(record.fields.begin(), record.fields.end(), [](const std::string& f) { return f.empty(); });
}

// A spreadsheet may add empty columns after the last.
bool hasColumns(const CsvRecord& record, std::size_t columns) {
  // Extra trailing cells pass only when empty: six columns then ",," pass, but a seventh cell "x"
  // fails.
  return record.fields.size() >= columns &&
         std::all_of(record.fields.begin() + static_cast<std::ptrdiff_t>(columns), record.fields.end(),
                     [](const std::string& f) { return f.empty(); });
}

bool hasVariantColumn(const CsvRecord& header) {
  // The variant column is recognised only as the seventh header, named exactly "variant";
  // otherwise the file is read as six columns.
  return header.fields.size() > kHeader.size() && header.fields[kHeader.size()] == kVariantHeader;
}

// A variant's cell: empty in a row a spreadsheet left so, 0 then.
bool readVariant(const std::string& cell, int& variant) {
  variant = 0;
  if (cell.empty()) return true;
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), variant);
  // A negative variant, or one with trailing characters, fails; an empty cell is variant 0.
  return error == std::errc() && end == cell.data() + cell.size() && variant >= 0;
}

std::string lineProblem(const CsvRecord& record, const std::string& what) {
  return "line " + std::to_string(record.line) + " " + what;
}

// One line of the table, or why it is none.
std::string readRow(const CsvRecord& record, bool withVariant, ResultRow& row) {
  if (record.quoteOpen) return lineProblem(record, "has a quote that is never closed");
  // Adding the bool adds 0 or 1, so 6 or 7 columns are required.
  if (!hasColumns(record, kHeader.size() + withVariant))
    return lineProblem(record, withVariant ? std::string("does not have the 7 columns ") + kHeaderLine + "," + kVariantHeader
                                           : std::string("does not have the 6 columns ") + kHeaderLine);
  const std::string& number = record.fields[0];
  // row.row is unsigned, so "-1", an empty cell or "3a" gives no row number.
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), row.row);
  if (error != std::errc() || end != number.data() + number.size()) return lineProblem(record, "has no row number");
  row.name = asWritten(record.fields[1]);
  row.address = asWritten(record.fields[2]);
  row.seed = asWritten(record.fields[3]);
  row.file = asWritten(record.fields[4]);
  const std::optional<RowStatus> status = statusOfText(asWritten(record.fields[5]));
  if (!status) return lineProblem(record, "has a status lumora does not write");
  row.status = *status;
  if (withVariant && !readVariant(record.fields[kHeader.size()], row.variant))
    return lineProblem(record, "has no variant number");
  return {};
}

bool readWhole(const fs::path& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.good() || in.eof();
}

bool isResultsFile(const fs::directory_entry& entry) {
  const std::string name = entry.path().filename().string();
  // Takes any file named results….csv, not only results.csv and the shard names.
  return entry.is_regular_file() && name.starts_with("results") && name.ends_with(".csv");
}

}  // namespace

RowStatus::RowStatus(RowState s, std::string_view why) : state(s) {
  if (!hasReason(wordsOf(s))) return;
  // A reason is kept only for states whose words take one; line breaks and tabs become spaces, so
  // the reason stays within one cell and one line.
  for (const char c : why) reason += c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
}

std::string statusText(const RowStatus& status) { return std::string(wordsOf(status.state).text) + status.reason; }

std::optional<RowStatus> statusOfText(std::string_view text) {
  for (const StatusWords& words : kStatusWords)
    if (hasReason(words) ? text.starts_with(words.text) : text == words.text)
      return RowStatus(words.state, text.substr(words.text.size()));
  return std::nullopt;
}

bool pictureWasMade(const RowStatus& status) {
  switch (status.state) {
    case RowState::Failed:
    // Every other state counts as made, mail states included, since mailing follows making.
    case RowState::NotDone: return false;
    default: return true;
  }
}

bool isMailStatus(const RowStatus& status) {
  switch (status.state) {
    case RowState::WouldSend:
    case RowState::Sent:
    case RowState::SendFailed:
    case RowState::NotSent:
    case RowState::CannotSend:
    case RowState::Sending:
    case RowState::NotSentYet: return true;
    default: return false;
  }
}

std::string resultsCsv(const std::vector<ResultRow>& rows) {
  std::vector<std::string> header = kHeader;
  // The variant column is always written, so files written here have seven columns.
  header.push_back(kVariantHeader);
  std::string text = csvLine(header);
  for (const ResultRow& r : rows)
    text += csvLine({std::to_string(r.row), spreadsheetSafe(r.name), spreadsheetSafe(r.address), spreadsheetSafe(r.seed),
                     spreadsheetSafe(r.file), spreadsheetSafe(statusText(r.status)), std::to_string(r.variant)});
  return text;
}

ParsedResults parseResults(std::string_view text) {
  text = withoutByteOrderMark(text);
  ParsedResults parsed;
  std::vector<CsvRecord> records = csvRecords(text, csvSeparator(text));
  // Blank lines are dropped before the header check, so a file holding only blank lines gives no
  // rows and no problem.
  std::erase_if(records, isBlank);
  if (records.empty()) return parsed;
  const bool withVariant = hasVariantColumn(records.front());
  // The first six headers must match kHeader in order; the problem names the seven-column header
  // even for a six-column file.
  if (!hasColumns(records.front(), kHeader.size() + withVariant) ||
      !std::equal(kHeader.begin(), kHeader.end(), records.front().fields.begin())) {
    parsed.problem = std::string("its first line is not the header ") + kHeaderLine + "," + kVariantHeader;
    return parsed;
  }
  for (std::size_t k = 1; k < records.size(); ++k) {
    ResultRow row;
    parsed.problem = readRow(records[k], withVariant, row);
    // The first bad line ends the read; parsed.rows keeps the rows read before it.
    if (!parsed.problem.empty()) return parsed;
    parsed.rows.push_back(std::move(row));
  }
  return parsed;
}

std::string resultsFileName(int shard, int shards) {
  if (shards == 1) return "results.csv";
  return "results-" + std::to_string(shard) + "-of-" + std::to_string(shards) + ".csv";
}

ParsedResults readEarlierResults(const std::string& folder) {
  std::vector<fs::directory_entry> files;
  std::error_code error;
  // A folder that cannot be listed yields no files, so the result has no rows and no problem.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (isResultsFile(entry)) files.push_back(entry);
  std::sort(files.begin(), files.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
    std::error_code ignored;
    // With an error code, last_write_time gives the earliest time on failure, so such a file sorts
    // first.
    return a.last_write_time(ignored) < b.last_write_time(ignored);
  });
  ParsedResults all;
  for (const fs::directory_entry& file : files) {
    std::string content;
    if (!readWhole(file.path(), content)) {
      all.problem = file.path().string() + " cannot be read";
      return all;
    }
    ParsedResults more = parseResults(content);
    if (!more.problem.empty()) {
      all.problem = file.path().string() + ": " + more.problem;
      return all;
    }
    // A row found in several files appears once per file, the newer file's copy after the older's.
    all.rows.insert(all.rows.end(), more.rows.begin(), more.rows.end());
  }
  return all;
}

}  // namespace lumora
