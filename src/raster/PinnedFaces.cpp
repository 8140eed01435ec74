/*
 * Looks up the pinned faces in a table compiled in from an included list, finds the folder they
 * are loaded from beside the running program, and reports the FreeType version that rasterises
 * them.
 */
#include "raster/PinnedFaces.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace lumora {

namespace {

constexpr PinnedFace kPinnedFaces[] = {
#include "raster/PinnedFaces.inc"
};

}  // namespace

std::span<const PinnedFace> pinnedFaces() { return kPinnedFaces; }

// A linear search for the first entry whose family equals the name exactly, case included.
const PinnedFace* pinnedFaceOf(std::string_view family) {
  const auto found = std::find_if(std::begin(kPinnedFaces), std::end(kPinnedFaces),
                                  [&](const PinnedFace& face) { return face.family == family; });
  return found == std::end(kPinnedFaces) ? nullptr : found;
}

std::filesystem::path facesFolder() {
  std::error_code error;
  // When the link cannot be read the path is empty, so the folder comes out relative to the
  // working directory.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return (program.parent_path() / LUMORA_FACES_FROM_BIN).lexically_normal();
}

bool facesPinned() { return LUMORA_FACES_PINNED; }

std::string freeTypeVersion() {
  FT_Library library = nullptr;
  // A library of its own, opened only to ask its version and released at once; "unknown" if it
  // will not start.
  if (FT_Init_FreeType(&library) != 0) return "unknown";
  FT_Int major = 0, minor = 0, patch = 0;
  FT_Library_Version(library, &major, &minor, &patch);
  FT_Done_FreeType(library);
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

}  // namespace lumora
