#include "batch/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace lumora {

namespace {

// The lock files stay in the folder: removing one would let a run that
// opened it before the removal and a run that made it anew both hold a lock.
Result lockFile(const std::string& folder, const std::string& name, int operation, int& fd) {
  const std::string path = (std::filesystem::path(folder) / name).string();
  fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return failed(Failure::FileError, path + ": " + std::strerror(errno));
  while (::flock(fd, operation | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return failed(ListFailure::FolderInUse, folder);
    return failed(Failure::FileError, path + ": " + std::strerror(errno));
  }
  return {};
}

}  // namespace

FolderLock::~FolderLock() {
  if (shard_ >= 0) ::close(shard_);
  if (folder_ >= 0) ::close(folder_);
}

Result FolderLock::claim(const std::string& folder, int shard, int shards) {
  if (shards == 1) return lockFile(folder, ".lumora.lock", LOCK_EX, folder_);
  if (Result shared = lockFile(folder, ".lumora.lock", LOCK_SH, folder_); !shared) return shared;
  return lockFile(folder, ".lumora-" + std::to_string(shard) + "-of-" + std::to_string(shards) + ".lock", LOCK_EX, shard_);
}

}  // namespace lumora
