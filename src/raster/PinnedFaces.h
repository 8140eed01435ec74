// The faces every picture is drawn with, pinned by SHA-256 (the table is
// cmake/PinnedFaces.cmake's): loaded by file from the faces folder beside
// the program, never chosen by fontconfig.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace lumora {

struct PinnedFace {
  const char* family;  // as the drawing code names it: the greeting line's, or the motifs' and the image name's
  const char* file;    // in facesFolder()
  const char* sha256;  // of the file
};

std::span<const PinnedFace> pinnedFaces();
// nullptr for a family no pinned face stands for.
const PinnedFace* pinnedFaceOf(std::string_view family);

// share/lumora/fonts beside the program's bin folder, installed or in the
// build folder.
std::filesystem::path facesFolder();

// Whether the build found the pinned faces themselves: a build configured
// with -DLUMORA_OTHER_FACES=ON may have taken other versions, whose pictures
// may differ.
bool facesPinned();

// The version of FreeType the faces are rasterised by, as "2.12.1".
std::string freeTypeVersion();

}  // namespace lumora
