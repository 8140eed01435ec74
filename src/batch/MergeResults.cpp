/*
 * Finds the shard results files in the given folders, reads each with the record kept beside it,
 * and checks that they are one list's. mergeShardResults first calls findShards, and then
 * checkAlike for the shard count, the list and the own name. Only when those find no problem do
 * checkShards and checkRows run, and checkRows fills the joined rows in row order. Any problem
 * empties the rows, so a caller gets either every row or only the reasons.
 */
#include "batch/MergeResults.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "batch/ShardRecord.h"
#include "commands/ListFailures.h"

namespace lumora {

namespace {

namespace fs = std::filesystem;

// One shard's results file, what it holds and what it says it is of.
struct ShardFile {
  std::string path;
  int shard = 1, shards = 1;
  std::vector<ResultRow> rows;
  // The record's fields count only when this is true; a missing, oversized or unparsable record
  // leaves it false.
  bool hasRecord = false;
  ShardRecord record;
};

bool readWhole(const fs::path& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // True when the stream stopped at end of file; a read cut short leaves both flags unset.
  return in.good() || in.eof();
}

// Takes only plain positive decimals: empty text, signs, trailing characters, "0" and "07" give
// none, so a K or N of 0 never passes.
std::optional<int> numberIn(std::string_view digits) {
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() || digits.front() == '0' ||
      digits.front() == '+' || digits.front() == '-')
    return std::nullopt;
  return value;
}

// "results-K-of-N.csv" gives K and N, "results.csv" 1 and 1.
bool isShardResults(const std::string& name, int& shard, int& shards) {
  if (name == "results.csv") {
    shard = shards = 1;
    return true;
  }
  if (!name.starts_with("results-") || !name.ends_with(".csv")) return false;
  // Drops the 8 characters of "results-" and the 4 of ".csv": "results-2-of-5.csv" gives "2-of-5".
  // The two ends cannot overlap, so the name has at least 12 characters and size - 12 cannot wrap.
  const std::string_view middle = std::string_view(name).substr(8, name.size() - 12);
  const auto of = middle.find("-of-");
  if (of == std::string_view::npos) return false;
  const std::optional<int> k = numberIn(middle.substr(0, of)), n = numberIn(middle.substr(of + 4));
  // K above N, as in "results-4-of-3.csv", is no shard's name and the file is passed over.
  if (!k || !n || *k > *n) return false;
  shard = *k;
  shards = *n;
  return true;
}

// The shard's results and its record; unusable when the results cannot be read.
Result readShard(const fs::path& path, ShardFile& file) {
  std::string content;
  if (!readWhole(path, content)) return failed(ListFailure::ResultsUnreadable, path.string() + " cannot be read");
  ParsedResults parsed = parseResults(content);
  if (!parsed.problem.empty()) return failed(ListFailure::ResultsUnreadable, path.string() + ": " + parsed.problem);
  file.rows = std::move(parsed.rows);
  std::string record;
  // Needs file.shard and file.shards already set from the name, as findShards does, to find
  // results-K-of-N.json beside the results.
  const fs::path recordPath = path.parent_path() / shardRecordFileName(file.shard, file.shards);
  std::error_code error;
  // With an error code, file_size gives the largest uintmax_t on failure, so a missing record
  // fails the size test and is not read. A missing record leaves the shard usable.
  if (fs::file_size(recordPath, error) <= kMostShardRecordBytes && !error && readWhole(recordPath, record)) {
    const ParsedShardRecord read = parseShardRecord(record);
    file.hasRecord = read.problem.empty();
    file.record = read.record;
  }
  return {};
}

// The shards' files of the folders, each file once however it is reached.
Result findShards(const std::vector<std::string>& folders, const std::string& joined, std::vector<ShardFile>& files) {
  std::error_code ignored;
  // The output file is in seen from the start, so it is never read as a shard even when it lies in
  // a folder under a shard's name. weakly_canonical makes a relative path, an absolute path and a
  // path through a link name one file.
  std::set<fs::path> seen = {fs::weakly_canonical(joined, ignored)};
  std::string without;
  for (const std::string& folder : folders) {
    std::error_code error;
    if (!fs::exists(folder, error))
      return failed(Failure::FileError, folder + ": " + std::make_error_code(std::errc::no_such_file_or_directory).message());
    if (!fs::is_directory(folder, error)) return failed(Failure::NotAFolder, folder);
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
      found.push_back(entry.path());
    if (error) return failed(Failure::FileError, folder + ": " + error.message());
    // Directory order is unspecified, so sorting keeps the order of reading and of the files named
    // in problems the same on every run.
    std::sort(found.begin(), found.end());
    std::size_t before = files.size();
    for (const fs::path& path : found) {
      ShardFile file;
      if (!isShardResults(path.filename().string(), file.shard, file.shards) || !fs::is_regular_file(path, error)) continue;
      // A file reached through two folders, or through one folder given twice, is read once.
      if (!seen.insert(fs::weakly_canonical(path, error)).second) continue;
      file.path = path.string();
      if (Result read = readShard(path, file); !read) return read;
      files.push_back(std::move(file));
    }
    // A folder whose files were all seen through an earlier folder adds no file and is named here
    // too.
    if (files.size() == before) without += (without.empty() ? "" : ", ") + folder;
  }
  // Every folder without a new shard file is named in one failure, after all the folders are read.
  if (!without.empty()) return failed(ListFailure::NoShardResults, without);
  return {};
}

// "a (x.csv, y.csv); b (z.csv)": each value and the files that give it.
std::string valuesAndFiles(const std::map<std::string, std::vector<std::string>>& filesOf) {
  std::string text;
  // The map orders values as text, so "10" comes before "2".
  for (const auto& [value, paths] : filesOf) {
    std::string list;
    for (const std::string& path : paths) list += (list.empty() ? "" : ", ") + path;
    text += (text.empty() ? "" : "; ") + value + " (" + list + ")";
  }
  return text;
}

// "2, 5-9, 12": runs of numbers, a run of three or more as a range; after
// the first twenty runs, how many more there are.
class NumberRuns {
 public:
  void add(std::size_t first, std::size_t last) {
    // runs_ counts every run, but only the first kShown are written.
    if (runs_++ >= kShown) return;
    // (5, 9) gives "5-9", (5, 6) gives "5, 6", and (5, 5) gives "5".
    const std::string run = last >= first + 2 ? std::to_string(first) + "-" + std::to_string(last)
                            : last == first + 1 ? std::to_string(first) + ", " + std::to_string(last)
                                                : std::to_string(first);
    text_ += (text_.empty() ? "" : ", ") + run;
  }
  bool empty() const { return runs_ == 0; }
  std::string text() const {
    // With 23 runs, the text is the first twenty followed by " and 3 more runs".
    return runs_ <= kShown ? text_ : text_ + " and " + std::to_string(runs_ - kShown) + " more runs";
  }

 private:
  static constexpr std::size_t kShown = 20;
  std::size_t runs_ = 0;
  std::string text_;
};

// A property each file must share with the others; a problem when they differ.
template <typename Property>
void checkAlike(const std::vector<ShardFile>& files, Failure differ, Property property, MergedResults& merged) {
  std::map<std::string, std::vector<std::string>> filesOf;
  for (const ShardFile& f : files)
    if (const std::optional<std::string> value = property(f)) filesOf[*value].push_back(f.path);
  if (filesOf.size() > 1) merged.problems.push_back(failed(differ, valuesAndFiles(filesOf)));
}

void checkShards(const std::vector<ShardFile>& files, int shards, MergedResults& merged) {
  std::set<int> present;
  std::map<std::string, std::vector<std::string>> outside;
  for (const ShardFile& f : files) {
    present.insert(f.shard);
    for (const ResultRow& r : f.rows)
      if (r.row == 0 || (r.row - 1) % static_cast<std::size_t>(f.shards) != static_cast<std::size_t>(f.shard - 1))
        outside["row " + std::to_string(r.row)].push_back(f.path);
  }
  std::string missing;
  for (int k = 1; k <= shards; ++k)
    if (!present.contains(k)) missing += (missing.empty() ? "" : ", ") + std::to_string(k) + "/" + std::to_string(shards);
  if (!missing.empty()) merged.problems.push_back(failed(ListFailure::ShardsMissing, missing));
  if (!outside.empty()) merged.problems.push_back(failed(ListFailure::RowsOutsideShard, valuesAndFiles(outside)));
}

// Each row once: the rows of the list that no file holds, and those that more than one does.
void checkRows(const std::vector<ShardFile>& files, MergedResults& merged) {
  // For a row held twice, rowOf keeps the last file's copy, but the doubling is reported and the
  // rows are then cleared.
  std::map<std::size_t, std::vector<const ShardFile*>> holders;
  std::map<std::size_t, const ResultRow*> rowOf;
  std::size_t listRows = 0;
  for (const ShardFile& f : files) {
    // Without any record, listRows stays 0, and rows missing after the last one held go unseen.
    if (f.hasRecord) listRows = std::max(listRows, f.record.listRows);
    for (const ResultRow& r : f.rows) {
      holders[r.row].push_back(&f);
      rowOf[r.row] = &r;
    }
  }
  // The gaps between the rows held, and after the last up to the list's end.
  NumberRuns missing;
  std::size_t next = 1;
  std::map<std::string, std::vector<std::string>> doubled;
  for (const auto& [row, held] : holders) {
    if (row > next) missing.add(next, row - 1);
    next = row + 1;
    if (held.size() > 1)
      for (const ShardFile* f : held) doubled["row " + std::to_string(row)].push_back(f->path);
  }
  if (listRows >= next) missing.add(next, listRows);
  if (!missing.empty()) merged.problems.push_back(failed(ListFailure::RowsMissing, missing.text()));
  if (!doubled.empty()) merged.problems.push_back(failed(ListFailure::RowsDoubled, valuesAndFiles(doubled)));
  // The map's key order is row order, which gives the list order.
  for (const auto& [row, result] : rowOf) merged.rows.push_back(*result);
}

}  // namespace

MergedResults mergeShardResults(const std::vector<std::string>& folders, const std::string& joined) {
  MergedResults merged;
  std::vector<ShardFile> files;
  merged.unusable = findShards(folders, joined, files);
  // A folder or file that cannot be read returns no rows, with shards left at 0.
  if (!merged.unusable) return merged;
  merged.shards = files.size();

  checkAlike(files, ListFailure::ShardCountsDiffer, [](const ShardFile& f) -> std::optional<std::string> {
    return std::to_string(f.shards);
  }, merged);
  // A list is told by its rows, whatever path each shard was given; it is
  // named by the path its first shard gave.
  std::map<std::string, std::string> listNamed;
  // Two shards' lists are one when their row counts and fingerprints match; listNamed keeps the
  // path of the first file read of each, so differing paths to one list raise no problem.
  const auto listOf = [](const ShardFile& f) { return std::to_string(f.record.listRows) + " rows, " + f.record.listFingerprint; };
  for (const ShardFile& f : files)
    if (f.hasRecord) listNamed.emplace(listOf(f), f.record.list);
  checkAlike(files, ListFailure::ResultsOfOtherLists, [&](const ShardFile& f) -> std::optional<std::string> {
    if (!f.hasRecord) return std::nullopt;
    return listNamed.at(listOf(f)) + " of " + listOf(f);
  }, merged);
  checkAlike(files, ListFailure::ResultsOfOtherOwnNames, [](const ShardFile& f) -> std::optional<std::string> {
    if (!f.hasRecord) return std::nullopt;
    return "\"" + f.record.ownName + "\"";
  }, merged);
  // Shards and rows count only among results of one number of shards.
  if (merged.problems.empty()) {
    checkShards(files, files.front().shards, merged);
    checkRows(files, merged);
  }
  if (!merged.problems.empty()) merged.rows.clear();
  return merged;
}

}  // namespace lumora
