// Folders and picture files. Failures come back as values with a reason a
// user can read; a picture is written to a temporary file in the same folder
// and renamed into place, so a failed write never leaves a damaged file.
#pragma once

#include <string>

#include "platform/Canvas.h"

namespace lumora {

// Why a file could not be written, for words in the user's language.
enum class FileProblem { None, FolderMissing, NotWritable, DiskFull, Other };

struct IoResult {
  bool ok = true;
  std::string reason;  // why it failed, in plain words; empty on success
  FileProblem problem = FileProblem::None;
  explicit operator bool() const { return ok; }
};

// The reason of a failed file operation in Slovenian, the window's language.
std::string reasonInSlovenian(const IoResult& result);

// MkDir: makes the folder; fails when it exists already (and leaves it untouched).
IoResult makeFolder(const std::string& path);

enum class ImageFormat { Bmp, Png };

// SavePicture: the snapshot as a 24-bit Windows bitmap (or PNG), replacing a
// file of that name.
IoResult savePicture(const Snapshot& snapshot, const std::string& path, ImageFormat format = ImageFormat::Bmp);

}  // namespace lumora
