#include "platform/Files.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

namespace lumora {

namespace {

namespace fs = std::filesystem;

constexpr int kMostNumberedNames = 10000;  // stem-2 .. stem-10000; past them a save fails

Result failure(int err, const std::string& path) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return failed(Failure::FolderMissing, path);
    case EACCES:
    case EPERM:
    case EROFS: return failed(Failure::NotWritable, path);
    case ENOSPC:
    case EDQUOT: return failed(Failure::DiskFull, path);
    case EFBIG: return failed(Failure::FileTooLarge, path);
    default: return failed(Failure::FileError, std::strerror(err));
  }
}

// The permissions of a new file: 0666 less the umask. The umask is read from
// the process's status rather than set and set back, which would change it
// for a moment under every other thread; where it cannot be read the picture
// stays private to its owner.
mode_t newFileMode() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Umask:", 0) == 0) return 0666 & ~static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  return 0600;
}

// The permissions of the file a save replaces, so that a private picture
// stays private; a new file's where there is none (or a link stands there).
mode_t modeOfReplaced(const std::string& path) {
  struct stat old {};
  if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 07777;
  return newFileMode();
}

// While it lives, a write past the file-size limit (ulimit -f) fails with
// EFBIG instead of ending the program: SIGXFSZ is held back, and the one a
// refused write raised is taken before it is let through again.
class FileSizeSignalHeld {
 public:
  FileSizeSignalHeld() {
    sigemptyset(&signal_);
    sigaddset(&signal_, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &signal_, &before_);
  }
  ~FileSizeSignalHeld() {
    const timespec noWait{};
    while (sigtimedwait(&signal_, nullptr, &noWait) == SIGXFSZ) {
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
  FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

 private:
  sigset_t signal_{};
  sigset_t before_{};
};

// A file of a unique name in the target's folder, made by mkstemp, which
// creates it afresh and so never opens a link or a file of the user's. It is
// removed when it goes out of scope: once it has been given its real name
// (by rename or a link), or when anything failed.
class TempFile {
 public:
  explicit TempFile(const fs::path& folder) : path_((folder / ".lumora-XXXXXX").string()) {
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    error_ = errno;
    exists_ = fd_ >= 0;
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (exists_) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }

  // The bytes in full with the given permissions, on the disk and closed:
  // 0, or the errno of the first step that failed.
  int write(std::string_view bytes, mode_t mode) {
    if (fd_ < 0) return error_;
    if (::fchmod(fd_, mode) != 0) return errno;
    {
      FileSizeSignalHeld held;
      for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        done += static_cast<size_t>(n);
      }
    }
    if (::fsync(fd_) != 0) return errno;
    const int closing = ::close(fd_);
    fd_ = -1;
    return closing == 0 ? 0 : errno;
  }

  // Renamed into place: nothing is left to remove.
  void renamed() { exists_ = false; }

 private:
  std::string path_;
  int fd_ = -1;
  int error_ = 0;        // why mkstemp failed
  bool exists_ = false;  // there is a file under the temporary name
};

// A folder, a pipe, a device or a socket where a file was to be read.
Result readableKind(const struct stat& info, const std::string& path) {
  if (S_ISDIR(info.st_mode)) return failed(Failure::IsAFolder, path);
  if (!S_ISREG(info.st_mode)) return failed(Failure::NotARegularFile, path);
  return {};
}

Result systemFailure() { return failed(Failure::FileError, std::strerror(errno)); }

class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// The path or the first of its parents that is a link to nothing, if any.
std::optional<std::string> danglingLinkIn(const fs::path& path) {
  for (fs::path p = path; !p.empty(); p = p.parent_path()) {
    struct stat info {};
    if (::lstat(p.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && ::stat(p.c_str(), &info) != 0 && errno == ENOENT)
      return p.string();
    if (p == p.parent_path()) break;
  }
  return std::nullopt;
}

fs::path folderOf(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

}  // namespace

Result makeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return {};
  if (errno == EEXIST) return failed(Failure::FolderExists, path);
  return failure(errno, path);
}

Result makeFolders(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? Result{} : failed(Failure::NotAFolder, path);
  const int err = error ? error.value() : errno;
  if (const std::optional<std::string> link = danglingLinkIn(path)) return failed(Failure::LinkToMissingFolder, *link);
  return failure(err, path);
}

Result readRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return systemFailure();
  if (Result kind = readableKind(info, path); !kind) return kind;
  // Without waiting: a pipe put in the file's place since the check cannot
  // hold the opening up, and the check after it refuses the pipe.
  const OpenFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0) return systemFailure();
  if (Result kind = readableKind(info, path); !kind) return kind;
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return failed(Failure::FileTooLargeToRead, path);

  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(file.fd(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return systemFailure();
    if (n == 0) return {};
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) return failed(Failure::FileTooLargeToRead, path);
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

Result writeFileAtomically(const std::string& path, std::string_view bytes) {
  TempFile temp(folderOf(path));
  if (const int err = temp.write(bytes, modeOfReplaced(path)); err != 0) return failure(err, path);
  if (std::rename(temp.path().c_str(), path.c_str()) != 0) return failure(errno, path);
  temp.renamed();
  return {};
}

NewFile writeNewFile(std::string_view bytes, const std::string& folder, const std::string& stem,
                     const std::string& extension) {
  const std::string first = (fs::path(folder) / (stem + extension)).string();
  TempFile temp(folder);
  if (const int err = temp.write(bytes, newFileMode()); err != 0) return {failure(err, first), {}};

  // A link makes the new name only where no file (nor link) has it already;
  // the temporary name goes when temp does.
  for (int n = 1; n <= kMostNumberedNames; ++n) {
    const std::string name = n == 1 ? stem + extension : stem + "-" + std::to_string(n) + extension;
    const std::string path = (fs::path(folder) / name).string();
    if (::link(temp.path().c_str(), path.c_str()) == 0) return {{}, path};
    if (errno != EEXIST) return {failure(errno, path), {}};
  }
  return {failure(EEXIST, first), {}};
}

}  // namespace lumora
