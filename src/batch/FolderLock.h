// A batch's claim on its folder for as long as it runs, so that two runs
// never mail one row twice. Shards of one list may share the folder: each
// holds its own shard, and all of them keep an unsharded run out.
#pragma once

#include <string>

#include "platform/Result.h"
#include "commands/ListFailures.h"

namespace lumora {

class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Claims shard K of N of the folder (1 of 1: the whole folder), or fails
  // with ListFailure::FolderInUse at once when another run holds a part of it.
  Result claim(const std::string& folder, int shard, int shards);

 private:
  int folder_ = -1;  // .lumora.lock: shared by shards, exclusive for a whole run
  int shard_ = -1;   // .lumora-K-of-N.lock: exclusive
};

}  // namespace lumora
