// Faces for Print: a family name's pinned face (raster/PinnedFaces.h), or a
// face fontconfig offers for characters it lacks, drawn with FreeType
// in monochrome (aliased) glyphs, sizes in points at 96 dots per inch. A colour
// bitmap face (emoji) draws its glyphs in colour, scaled from its fixed size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Numbers.h"
#include "platform/Result.h"

namespace lumora {

class Canvas;

// The face of every canvas whose font name the program never sets.
inline constexpr const char* kDefaultFontName = "DejaVu Sans";

class Font {
 public:
  // Loads the pinned face for a family name once and keeps it. Fails
  // (FontMissing, naming the family) when no pinned face stands for the
  // family, or (FaceFileUnreadable, naming the file) when its file cannot
  // be read.
  static Result load(std::string_view family);

  // The face for a family name, loaded now unless it is loaded already; a
  // thread loading it meanwhile is waited for. nullptr when the family
  // cannot be loaded (load says why).
  static const Font* forName(std::string_view family);

  // A face that fontconfig offers for characters another face lacks: face
  // number index of a font file, loaded once and kept; nullptr when the file
  // cannot be read.
  static const Font* forFile(const std::string& path, int index, const std::string& family);

  // Paints the glyphs of utf8 with their cells' top edge at row top and the
  // pen starting at column penX; returns the advance in pixels.
  int draw(Canvas& canvas, std::string_view utf8, int penX, int top, float points, Colour c) const;
  // The advance draw would return.
  int advancePx(std::string_view utf8, float points) const;
  int lineHeightPx(float points) const;
  int ascenderPx(float points) const;
  const std::string& family() const { return family_; }
  bool pinned() const { return pinned_; }
  bool hasCharacter(char32_t codePoint) const;

  // For text that a shaper lays out. A colour face has one fixed size and its
  // glyphs are scaled by the factor given; others are drawn at the points.
  bool colour() const;
  int fixedLineHeightPx() const;              // of a colour face, at its fixed size
  void* sizedFace(float points) const;        // the FT_Face, its size set for drawing at points
  void drawGlyph(Canvas& canvas, unsigned index, int x, int baseline, float points, double scale, Colour c) const;

  // pinned: one of the pinned faces, the same on every machine.
  Font(void* face, const std::string& family, bool pinned = false);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

 private:
  // A rendered glyph as runs of set pixels, kept so that a letter printed
  // again at the same size (a motif may print one letter many times) is not
  // rendered again.
  struct Glyph {
    struct Run {
      int row, from, to;  // pixels [from, to) of a row, relative to the glyph's origin
    };
    std::vector<Run> runs;
    int left = 0;     // from the pen to the bitmap's left edge
    int top = 0;      // from the baseline up to the bitmap's top edge
    int advance = 0;  // pen movement in pixels
  };
  // A colour glyph scaled to its size on the canvas.
  struct ColourGlyph {
    int width = 0, height = 0;
    int left = 0, top = 0;              // as for Glyph, scaled
    std::vector<std::uint8_t> rgba;     // premultiplied by alpha, row-major
  };
  const Glyph* glyph(char32_t codePoint, long size) const;
  const Glyph* glyphByIndex(unsigned index, long size) const;
  const ColourGlyph* colourGlyph(unsigned index, double scale) const;
  static Glyph monochromeGlyph(void* slot);
  static void paint(Canvas& canvas, const Glyph& g, int x, int baseline, Colour c);
  static void paint(Canvas& canvas, const ColourGlyph& g, int x, int baseline);
  void setSize(long size) const;

  void* face_;  // FT_Face
  std::string family_;
  bool pinned_;
  mutable std::unordered_map<std::uint64_t, Glyph> glyphs_;         // by code point and size
  mutable std::unordered_map<std::uint64_t, Glyph> indexGlyphs_;    // by glyph index and size
  mutable std::unordered_map<std::uint64_t, ColourGlyph> colourGlyphs_;  // by glyph index and scale
  mutable long currentSize_ = -1;                                    // 26.6 points set on the face
};

}  // namespace lumora
