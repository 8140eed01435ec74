// Faces for Print: a family name resolved by fontconfig and drawn with FreeType
// in monochrome (aliased) glyphs, sizes in points at 96 dots per inch.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Numbers.h"

namespace lumora {

class Canvas;

// The face of every canvas whose font name the program never sets.
inline constexpr const char* kDefaultFontName = "DejaVu Sans";

class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Font {
 public:
  // The face for a family name, loaded once and kept. Throws FontError when
  // fontconfig has neither the family nor a metric-compatible stand-in.
  static const Font& forName(std::string_view family);

  // Paints the glyphs of utf8 with their cells' top edge at row top and the
  // pen starting at column penX; returns the advance in pixels.
  int draw(Canvas& canvas, std::string_view utf8, int penX, int top, float points, Colour c) const;
  int lineHeightPx(float points) const;
  const std::string& family() const { return family_; }

  Font(const std::string& path, const std::string& family);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

 private:
  void setSize(float points) const;
  void* face_;  // FT_Face
  std::string family_;
};

}  // namespace lumora
