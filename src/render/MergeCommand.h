// lumora-render --merge-results OUT.csv DIR...: the shards' results of one
// list joined into one results file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lumora {

struct MergeRequest {
  std::string out;                   // the joined results file
  std::vector<std::string> folders;  // where the shards wrote theirs
};

// Writes `out` whole when every row of the list is there once (exit 0); else
// writes nothing and names what is amiss (exit 1), or the folder or file that
// cannot be read (exit 2).
int mergeResults(const MergeRequest& request, std::ostream& messages);

}  // namespace lumora
