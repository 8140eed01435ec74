// The outcome of an operation whose failure a user sees: what went wrong and
// the details that name it (a path, a family, an address, the system's own
// words). The words a user reads are made from these by the front ends'
// messages, one place per language.
#pragma once

#include <memory>
#include <string>

namespace lumora {

// What failed, as a number: the kinds below are the base's own (files and
// folders); each layer above declares the kinds it raises as constants of
// this type, numbered from a hundred of its own (raster/RasterFailures.h,
// mail/MailFailures.h, commands/CommandFailures.h, commands/ListFailures.h),
// so that one Result carries them all.
enum class Failure : int {
  None = 0,
  FolderMissing,         // details: the folder
  FolderExists,          // details: the folder
  NotWritable,           // details: the file or folder
  DiskFull,              // details: the file
  FileTooLarge,          // details: the file; past the file-size limit (ulimit -f)
  FileError,             // details: the system's words
  IsAFolder,             // details: the path, a folder where a file was to be read
  NotARegularFile,       // details: the path, a pipe, device or socket where a file was to be read
  FileTooLargeToRead,    // details: the file, larger than anything its reader takes
  NotAFolder,            // details: the path, a file where a folder was to be
  LinkToMissingFolder,   // details: the path, a symbolic link whose folder does not exist
};

struct Result {
  Failure failure = Failure::None;
  std::string details;
  // The failure that brought this one about, for a kind whose words end in
  // another's ("cannot write FILE: " and why); none for the others.
  std::shared_ptr<const Result> cause = nullptr;

  explicit operator bool() const { return failure == Failure::None; }
};

inline Result failed(Failure failure, std::string details = {}) { return {failure, std::move(details)}; }

// A failure that another brought about: cause says why.
inline Result failedBecause(Failure failure, std::string details, Result cause) {
  return {failure, std::move(details), std::make_shared<const Result>(std::move(cause))};
}

}  // namespace lumora
