// What a shard's results are of, kept beside them (results-K-of-N.json): the
// shard, what chose it, the list and the own name. Joining the shards'
// results, it tells the shards of one run from those of another list or of
// another own name; results.csv itself keeps the columns every reader knows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "batch/ContactList.h"

namespace lumora {

struct ShardRecord {
  int shard = 1, shards = 1;    // shard K of N
  std::string chosenBy;         // "--shard K/N", or the cluster engine's variables
  std::string list;             // the list's file, as given
  std::size_t listRows = 0;     // rows in the whole list
  std::string listFingerprint;  // of every row's name and address, in order: 16 hex digits
  std::string ownName;
  std::string version;          // of the lumora that ran it

  bool operator==(const ShardRecord&) const = default;
};

// The fingerprint of a list: equal for the same rows in the same order.
std::string listFingerprint(const std::vector<Contact>& contacts);

// results-K-of-N.json beside results-K-of-N.csv.
std::string shardRecordFileName(int shard, int shards);

std::string shardRecordJson(const ShardRecord& record);

// The record a file holds, or why it holds none.
struct ParsedShardRecord {
  ShardRecord record;
  std::string problem;  // empty when the record was read
};
inline constexpr std::size_t kMostShardRecordBytes = 64 << 10;
ParsedShardRecord parseShardRecord(std::string_view text);

}  // namespace lumora
