// The shards' results of one list joined into one table: each row of the list
// once, in list order, or what keeps them from being joined (rows missing or
// given twice, shards missing, results of another list or own name).
#pragma once

#include <string>
#include <vector>

#include "batch/Results.h"
#include "platform/Result.h"

namespace lumora {

struct MergedResults {
  std::vector<ResultRow> rows;   // every row of the list, in list order, when nothing is amiss
  std::size_t shards = 0;        // the files joined
  Result unusable;               // a folder or a results file that cannot be read at all
  std::vector<Result> problems;  // what keeps the results from being one list's, each once
};

// The results-K-of-N.csv (and results.csv, shard 1 of 1) of the folders, with
// the record each shard keeps beside them (results-K-of-N.json); `joined`,
// the file the joined results go to, is no shard's even in one of the folders.
MergedResults mergeShardResults(const std::vector<std::string>& folders, const std::string& joined);

}  // namespace lumora
