// Folders and files. Failures come back as values naming the file. A file is
// written in full to a temporary file of a unique name in the target's folder
// and only then given its name, so that a failed write never leaves a
// damaged file, nor a temporary one, and never writes through a link.
#pragma once

#include <string>
#include <string_view>

#include "platform/Result.h"

namespace lumora {

// MkDir: makes the folder; fails when it exists already (and leaves it untouched).
Result makeFolder(const std::string& path);

// The folder and the parents it lacks, as mkdir -p; an existing folder (or a
// link to one) is fine. A file in its place, or a link to a folder that does
// not exist, is named as such.
Result makeFolders(const std::string& path);

// The whole content of a regular file of at most maxBytes. A folder, a pipe,
// a device or a socket is refused before anything is read, also one put in
// the file's place between the check and the opening, so that a read never
// waits for a writer. A failure of the system comes back as FileError with
// its words, for the caller to name the file.
Result readRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes);

// The bytes as the whole content of the file, replacing a file of that name
// and keeping its permissions.
Result writeFileAtomically(const std::string& path, std::string_view bytes);

// A file written as a new one, never replacing one.
struct NewFile {
  Result result;
  std::string path;  // the file written
};

// The bytes saved as folder/stem + extension when no file of that name
// exists, otherwise as stem-2, stem-3 and so on: the first free name.
NewFile writeNewFile(std::string_view bytes, const std::string& folder, const std::string& stem,
                     const std::string& extension);

}  // namespace lumora
