// One line of text in any script, laid out in a face at a size before it is
// printed. Text that the face draws, of a script written letter by letter and
// staying left to right in the line, takes the face's own path glyph by glyph,
// exactly as it always has. The rest is laid out in runs by raqm (FriBidi for
// the direction, HarfBuzz for joined letters and conjuncts), each letter with
// its marks in the face that draws it: the line's own where it can, else the
// one fontconfig finds. Colour emoji are scaled to the line's height.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Numbers.h"

namespace lumora {

class Canvas;
class Font;

class TextLine {
 public:
  TextLine(const Font& face, std::string_view utf8, float points);

  // A glyph of a laid-out run, in the order it is drawn from left to right.
  struct ShapedGlyph {
    const Font* face;
    unsigned index;       // in the face; 0 is the face's missing-glyph box
    std::size_t cluster;  // the byte in text() where the characters it draws begin
    int x;                // pixels from the start of the line to the glyph's origin
    int y;                // pixels up from the baseline
    double scale;         // of a colour glyph from its fixed size; 1 otherwise
  };

  const Font& face() const { return face_; }
  float points() const { return points_; }
  int widthPx() const { return width_; }
  const std::string& text() const { return text_; }  // malformed bytes as U+FFFD
  const std::vector<std::string>& families() const { return families_; }  // in order of first use
  int missingGlyphs() const { return missing_; }  // characters that no installed face draws
  bool systemFaces() const { return systemFaces_; }  // whether fontconfig's faces draw some, not only pinned ones
  const std::vector<ShapedGlyph>& shapedGlyphs() const { return glyphs_; }

  // Paints the line with its cells' top edge at row top, starting at column penX.
  void draw(Canvas& canvas, int penX, int top, Colour c) const;

 private:
  // A stretch of the line: bytes [from, to) of text_ in the face's own path,
  // or glyphs [from, to) of glyphs_.
  struct Piece {
    bool shaped;
    std::size_t from, to;
    int x;  // pixels from the start of the line
  };
  friend class TextLineBuilder;

  const Font& face_;
  float points_;
  std::string text_;
  std::vector<Piece> pieces_;
  std::vector<ShapedGlyph> glyphs_;
  std::vector<std::string> families_;
  int missing_ = 0;
  bool systemFaces_ = false;
  int width_ = 0;
};

}  // namespace lumora
