// A drawing surface with a persistent 32-bit bitmap: the program's canvases
// and the window's own text line. Coordinates are canvas units (single
// precision, origin top left, y down) mapped onto pixels so that units 0 and
// the full width land on the first and the last pixel column (rows likewise).
// Drawing is aliased and one pixel wide; nothing allocates per call.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LargePages.h"
#include "platform/Numbers.h"
#include "platform/OneLane.h"
#include "platform/Result.h"
#include "platform/WorkerPool.h"
#include "raster/TextLine.h"
#include "raster/UnitsToPixels.h"

namespace lumora {

class Font;

// A whole bitmap captured by Canvas::image and shown again by Canvas::setPicture.
struct Snapshot {
  int width = 0;
  int height = 0;
  std::vector<Colour> pixels;  // row-major, packed colours
};

enum class FillStyle : int { Solid = 0, Transparent = 1 };

class Canvas {
 public:
  // widthUnits/heightUnits: the units that land on the last pixel column/row.
  Canvas(int widthPx, int heightPx, double widthUnits, double heightUnits);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  Canvas(Canvas&&) = default;
  Canvas& operator=(Canvas&&) = default;  // a canvas made afresh takes an old one's place

  // As construction leaves it, in the same bitmap: white, and the drawing
  // state and text position of a new canvas.
  void reset();

  int widthPx() const { return width_; }
  int heightPx() const { return height_; }
  const Colour* pixels() const { return data_; }

  // Drawing state.
  void clear();                      // bitmap to the background colour, text position (0, 0)
  void setBackColor(Colour c);       // background colour; fills the whole bitmap
  Colour backColor() const { return back_; }
  void setForeColor(Colour c) { fore_ = c; }
  Colour foreColor() const { return fore_; }
  void setFillStyle(FillStyle s) { fillStyle_ = s; }
  FillStyle fillStyle() const { return fillStyle_; }
  void setFillColor(Colour c) { fillColor_ = c; }
  Colour fillColor() const { return fillColor_; }
  void setFontName(std::string_view name);  // a face that start-up loaded (or is loading)
  const std::string& fontName() const { return fontName_; }
  void setFontSize(float points) { fontSize_ = points; }
  float fontSize() const { return fontSize_; }
  float currentX = 0;  // text position in units
  float currentY = 0;

  // Print: text in the fore colour from the text position, background
  // untouched. The position ends after the text, or at the left edge of the
  // next line when endLine is true. Text of any script: what the face lacks
  // comes from the faces fontconfig finds. When the face of the font name
  // cannot be loaded, nothing is printed and textFailure says why.
  void print(std::string_view utf8, bool endLine);
  // The same in two steps: the text laid out in the current face and size
  // (nothing when the face cannot be loaded), then printed.
  std::optional<TextLine> layOut(std::string_view utf8) const;
  std::optional<TextLine> layOut(std::string_view utf8, float points) const;  // at a size of its own
  void print(const TextLine& line, bool endLine);
  // Why text was not printed: the face of the font name could not be
  // loaded (FontMissing, naming the family). Like a stream's failure, it
  // stays until the font name is set again, so that the caller may look
  // once after a run of prints; success while every print found its face.
  const Result& textFailure() const { return textFailure_; }

  // Shapes. Colours are 0..0xFFFFFF.
  void line(float x1, float y1, float x2, float y2, Colour c);
  void box(float x1, float y1, float x2, float y2, Colour c);  // outline in c, interior by fill style
  // Circle of radius r, or an ellipse whose vertical radius is aspect times
  // the horizontal one: below 1 r is the horizontal radius, otherwise the vertical.
  void circle(float x, float y, float r, Colour c, float aspect = 1.0f);
  void drawPoint(float x, float y, Colour c) {
    const int px = toPxX(x), py = toPxY(y);
    if (holding_) return hold(HeldShape::Kind::Point, px, py, 0, 0, c);
    if (inside(px, py)) data_[static_cast<size_t>(py) * width_ + px] = c;
  }
  Colour pixelAt(float x, float y) const {
    const int px = toPxX(x), py = toPxY(y);
    return inside(px, py) ? data_[static_cast<size_t>(py) * width_ + px] : kNoColour;
  }

  // Image and Picture: capture the bitmap, show a captured one.
  Snapshot image() const;
  void setPicture(const Snapshot& s);
  void copyFrom(const Canvas& other);  // Picture = other.Image without a temporary

  // Drawing shared out to all cores. After holdDrawing the shapes drawn are
  // first noted (the drawing state moves on as usual), then drawn in their
  // order, a few thousand at a time while the next are noted, and the rest at
  // drawHeld or before the next text; each of the pool's threads draws on a
  // band of rows of its own. That leaves every pixel as drawing them one by
  // one would. Nothing reads the bitmap while drawing is held. holdDrawing
  // again forgets the shapes of a hold that was never drawn.
  void holdDrawing(WorkerPool& pool);
  void drawHeld();

  // Unit to pixel mapping, the one used by every operation.
  int toPxX(double x) const { return toPx(x, scaleX_); }
  int toPxY(double y) const { return toPx(y, scaleY_); }
  double unitsPerPxX() const { return 1.0 / scaleX_; }
  double unitsPerPxY() const { return 1.0 / scaleY_; }
  double pxPerUnitX() const { return scaleX_; }  // toPxX: floor(x pxPerUnitX + 0.5), held within 1e7 of 0 (UnitsToPixels.h)
  double pxPerUnitY() const { return scaleY_; }

  // Pixel-level access for the rasteriser's helpers and for tests.
  bool inside(int px, int py) const {
    return static_cast<unsigned>(px) < static_cast<unsigned>(width_) &&
           static_cast<unsigned>(py) < static_cast<unsigned>(height_);
  }
  Colour pixel(int px, int py) const { return data_[static_cast<size_t>(py) * width_ + px]; }
  void setPixel(int px, int py, Colour c) { data_[static_cast<size_t>(py) * width_ + px] = c; }
  // The pixels of column px (or row py) from colours[0] on, down (or to the
  // right), count of them at most, each left as it is where its colour is
  // kNoColour; a line off the bitmap is left alone.
  void setColumnWhereGiven(int px, const Colour* colours, int count);
  void setRowWhereGiven(int py, const Colour* colours, int count);

 private:
  static int toPx(double v, double scale) { return static_cast<int>(units::pixelOfUnits<OneLane>(v, scale)); }
  void linePx(long x0, long y0, long x1, long y1, Colour c);
  void ellipsePx(int cx, int cy, int a, int b, Colour c);
  void fillEllipsePx(int cx, int cy, int a, int b, Colour c);
  void hspan(int y, int x0, int x1, Colour c);

  // A shape noted while drawing is held, in pixels: a line's ends; an
  // ellipse's centre and radii; a span's first column, row and last column; a
  // point.
  // Noted shapes are drawn in batches of this many: a batch's notes stay in
  // the cache, and the handing out costs next to nothing.
  static constexpr size_t kHeldBatch = 1 << 14;
  struct HeldShape {
    enum class Kind : std::uint8_t { Line, Ellipse, FilledEllipse, Span, Point, Fill } kind;
    int x0, y0, x1, y1;
    Colour colour;
  };
  // Notes a shape where the next one goes, drawing the batch once it is full.
  void hold(HeldShape::Kind kind, int x0, int y0, int x1, int y1, Colour c) {
    held_.push_back({kind, x0, y0, x1, y1, c});
    if (held_.size() == kHeldBatch) drawNoted();
  }
  void drawNoted();
  void finishDrawing();
  // The rows [firstRow, firstRow + rows) of a canvas, as a canvas of their own.
  Canvas(Canvas& whole, int firstRow, int rows);
  void drawInBand(const HeldShape& shape, int firstRow);
  void fill(Colour c);

  int width_;
  int height_;
  double scaleX_;  // pixels per unit
  double scaleY_;
  LargePageVector<Colour> pixels_;  // empty in a band, whose rows are another canvas's
  Colour* data_;                // the bitmap's first pixel
  WorkerPool* holding_ = nullptr;  // the threads that draw what is held; none: drawn at once
  std::vector<HeldShape> held_;     // noted, not yet handed out
  std::vector<HeldShape> drawing_;  // handed out to the threads, drawn while the next are noted
  std::unique_ptr<WorkerPool::Job> drawingJob_;  // last: it ends before what it draws goes
  std::vector<int> rowHalfWidth_;  // scratch for filled ellipses; grows, never shrinks

  // The drawing state, as resetDrawingState leaves it on a new canvas.
  void resetDrawingState();
  Colour back_;
  Colour fore_;
  FillStyle fillStyle_;
  Colour fillColor_;
  const Font* face() const;

  std::string fontName_;
  float fontSize_;
  mutable const Font* font_;      // the face of fontName_, once printed with
  mutable Result textFailure_;    // why that face could not be loaded
};

// A bitmap as picture files take it: a canvas's own pixels or a snapshot's,
// read where they are (a picture file needs no copy of them).
struct BitmapView {
  BitmapView(const Canvas& c) : width(c.widthPx()), height(c.heightPx()), pixels(c.pixels()) {}
  BitmapView(const Snapshot& s) : width(s.width), height(s.height), pixels(s.pixels.data()) {}
  int width;
  int height;
  const Colour* pixels;  // row-major, packed colours
};

// The bitmap's pixels as bytes red, green, blue, row by row (the colour read
// outside a canvas as black), as picture files hold them.
std::vector<unsigned char> rgbBytes(BitmapView bitmap);

// A picture file's bytes, as the encoders write them.
using PictureFileBytes = LargePageVector<unsigned char>;

}  // namespace lumora
