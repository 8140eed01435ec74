// PNG files through libpng: a picture with text notes that travel with it
// (keyword and text), and the notes read back from a file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "raster/Canvas.h"
#include "platform/Result.h"

namespace lumora {

// ASCII text is written as tEXt, other valid UTF-8 as iTXt, and any other
// bytes as they are (tEXt, which viewers read as Latin-1): either way it
// reads back exactly.
// Keywords are 1 to 79 printable Latin-1 characters.
struct PictureNote {
  std::string keyword;
  std::string text;
};
using PictureNotes = std::vector<PictureNote>;

// The bitmap as an 8-bit RGB PNG, the notes ahead of the image data.
// Empty when the picture could not be encoded.
PictureFileBytes encodePng(BitmapView bitmap, const PictureNotes& notes);

struct PngNotes {
  Result result;  // NotAPicture when the file is no readable PNG
  PictureNotes notes;
};

// The text notes ahead of a PNG file's image data; the image is not decoded.
// A crafted file costs time in proportion to its size and bounded memory:
// other chunks are skipped unread, at most kMaxPngNotes notes are kept, a
// compressed note that inflates to more than kMaxPngChunkBytes is left out,
// and a text chunk that claims more makes the file NotAPicture.
PngNotes readPngNotes(const std::string& path);
inline constexpr int kMaxPngNotes = 100;
inline constexpr std::size_t kMaxPngChunkBytes = 64 * 1024;

}  // namespace lumora
