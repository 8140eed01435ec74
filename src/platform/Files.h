// Folders and picture files. Failures come back as values naming the file; a picture is written to a temporary file in the same folder
// and renamed into place, so a failed write never leaves a damaged file.
#pragma once

#include <string>

#include "platform/Canvas.h"
#include "platform/Result.h"

namespace lumora {

// MkDir: makes the folder; fails when it exists already (and leaves it untouched).
Result makeFolder(const std::string& path);

enum class ImageFormat { Bmp, Png };

// SavePicture: the snapshot as a 24-bit Windows bitmap (or PNG), replacing a
// file of that name.
Result savePicture(const Snapshot& snapshot, const std::string& path, ImageFormat format = ImageFormat::Bmp);

}  // namespace lumora
