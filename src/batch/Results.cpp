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

const std::vector<std::string> kHeader = {"row", "name", "address", "seed", "file", "status"};

bool looksLikeFormula(std::string_view cell) {
  return !cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos;
}

std::string spreadsheetSafe(const std::string& cell) { return looksLikeFormula(cell) ? "'" + cell : cell; }

std::string asWritten(const std::string& cell) {
  return cell.size() > 1 && cell.front() == '\'' && looksLikeFormula(std::string_view(cell).substr(1)) ? cell.substr(1)
                                                                                                       : cell;
}

std::string contentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool isResultsFile(const fs::directory_entry& entry) {
  const std::string name = entry.path().filename().string();
  return entry.is_regular_file() && name.starts_with("results") && name.ends_with(".csv");
}

}  // namespace

std::string statusWithReason(std::string_view status, std::string_view why) {
  std::string line(status);
  for (const char c : why) line += c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
  return line;
}

bool pictureWasMade(std::string_view s) {
  return s == status::kDone || s == status::kSkipped || s == status::kWouldSend || s == status::kSent ||
         s.starts_with(status::kSendFailed) || s.starts_with(status::kNotSent);
}

std::string resultsCsv(const std::vector<ResultRow>& rows) {
  std::string text = csvLine(kHeader);
  for (const ResultRow& r : rows)
    text += csvLine({std::to_string(r.row), spreadsheetSafe(r.name), spreadsheetSafe(r.address), r.seed, r.file,
                     spreadsheetSafe(r.status)});
  return text;
}

std::vector<ResultRow> parseResults(std::string_view text) {
  std::vector<ResultRow> rows;
  const std::vector<CsvRecord> records = csvRecords(text, ',');
  for (const CsvRecord& record : records) {
    if (record.fields.size() != kHeader.size() || record.quoteOpen || record.fields == kHeader) continue;
    ResultRow row;
    const std::string& number = record.fields[0];
    if (std::from_chars(number.data(), number.data() + number.size(), row.row).ec != std::errc()) continue;
    row.name = asWritten(record.fields[1]);
    row.address = asWritten(record.fields[2]);
    row.seed = record.fields[3];
    row.file = record.fields[4];
    row.status = asWritten(record.fields[5]);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string resultsFileName(int shard, int shards) {
  if (shards == 1) return "results.csv";
  return "results-" + std::to_string(shard) + "-of-" + std::to_string(shards) + ".csv";
}

std::vector<ResultRow> readEarlierResults(const std::string& folder) {
  std::vector<fs::directory_entry> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (isResultsFile(entry)) files.push_back(entry);
  std::sort(files.begin(), files.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
    std::error_code ignored;
    return a.last_write_time(ignored) < b.last_write_time(ignored);
  });
  std::vector<ResultRow> rows;
  for (const fs::directory_entry& file : files) {
    std::vector<ResultRow> more = parseResults(contentOf(file.path()));
    rows.insert(rows.end(), more.begin(), more.end());
  }
  return rows;
}

}  // namespace lumora
