// results.csv written and read: the rows read back are exactly the rows
// written, whatever bytes their cells hold (a name may start with "'=" or
// hold a quote, a separator or a line break). Any bytes read as a results
// file either give rows that survive the same round trip, or a problem.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "batch/Results.h"

namespace {

// The fuzz bytes as rows: a row number of up to 8 bytes, then five cells,
// each a length byte and that many bytes; a status cell that says no status
// is "done".
class RowReader {
 public:
  explicit RowReader(std::string_view bytes) : bytes_(bytes) {}

  bool more() const { return !bytes_.empty(); }

  lumora::ResultRow row() {
    lumora::ResultRow r;
    const std::string_view number = take(8);
    std::memcpy(&r.row, number.data(), std::min(number.size(), sizeof r.row));
    for (std::string* cell : {&r.name, &r.address, &r.seed, &r.file}) *cell = nextCell();
    r.status = lumora::statusOfText(nextCell()).value_or(lumora::RowStatus(lumora::RowState::Done));
    const std::string_view variant = take(2);
    for (const char byte : variant) r.variant = r.variant * 256 + static_cast<unsigned char>(byte);
    return r;
  }

 private:
  std::string nextCell() { return std::string(take(bytes_.empty() ? 0 : static_cast<unsigned char>(take(1)[0]))); }

  std::string_view take(std::size_t n) {
    const std::string_view taken = bytes_.substr(0, n);
    bytes_.remove_prefix(taken.size());
    return taken;
  }

  std::string_view bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumora;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  std::vector<ResultRow> rows;
  for (RowReader reader(bytes); reader.more();) rows.push_back(reader.row());
  const ParsedResults read = parseResults(resultsCsv(rows));
  FUZZ_CHECK(read.problem.empty());
  FUZZ_CHECK(read.rows == rows);

  const ParsedResults asFile = parseResults(bytes);
  if (!asFile.problem.empty()) return 0;
  const ParsedResults again = parseResults(resultsCsv(asFile.rows));
  FUZZ_CHECK(again.problem.empty() && again.rows == asFile.rows);
  return 0;
}
