// The record a shard keeps beside its results (results-K-of-N.json), as
// --merge-results reads it from a folder: any bytes give a record whose shard
// is one of its shards, or a problem; a record read is written and read
// back unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "batch/ShardRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumora;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ParsedShardRecord read = parseShardRecord(bytes);
  if (!read.problem.empty()) return 0;
  FUZZ_CHECK(read.record.shard >= 1 && read.record.shard <= read.record.shards);

  const ParsedShardRecord again = parseShardRecord(shardRecordJson(read.record));
  FUZZ_CHECK(again.problem.empty());
  FUZZ_CHECK(again.record == read.record);
  return 0;
}
