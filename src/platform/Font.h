// Faces for Print: a family name resolved by fontconfig and drawn with FreeType
// in monochrome (aliased) glyphs, sizes in points at 96 dots per inch.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>
#include <string_view>

#include "platform/Numbers.h"
#include "platform/Result.h"

namespace lumora {

class Canvas;

// The face of every canvas whose font name the program never sets.
inline constexpr const char* kDefaultFontName = "DejaVu Sans";

class Font {
 public:
  // Loads the face for a family name once and keeps it. Fails (FontMissing,
  // naming the family) when fontconfig has neither the family nor a
  // metric-compatible stand-in, or the file cannot be read.
  static Result load(std::string_view family);

  // The face for a family name. Start-up loads every family the program
  // prints with, so a missing one is reported there; asking here for one
  // that cannot be loaded is a programmer error.
  static const Font& forName(std::string_view family);

  // Paints the glyphs of utf8 with their cells' top edge at row top and the
  // pen starting at column penX; returns the advance in pixels.
  int draw(Canvas& canvas, std::string_view utf8, int penX, int top, float points, Colour c) const;
  int lineHeightPx(float points) const;
  const std::string& family() const { return family_; }

  Font(void* face, const std::string& family);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

 private:
  // A rendered glyph as runs of set pixels, kept so that a letter printed
  // again (kind 8 prints its letter 20 times) is not rendered again.
  struct Glyph {
    struct Run {
      int row, from, to;  // pixels [from, to) of a row, relative to the glyph's origin
    };
    std::vector<Run> runs;
    int left = 0;     // from the pen to the bitmap's left edge
    int top = 0;      // from the baseline up to the bitmap's top edge
    int advance = 0;  // pen movement in pixels
  };
  const Glyph* glyph(char32_t codePoint, long size) const;
  void setSize(long size) const;

  void* face_;  // FT_Face
  std::string family_;
  mutable std::unordered_map<std::uint64_t, Glyph> glyphs_;  // by code point and size
  mutable long currentSize_ = -1;                             // 26.6 points set on the face
};

}  // namespace lumora
