#include "raster/Canvas.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <utility>

#include "raster/Font.h"

namespace lumora {

namespace {
constexpr Colour kNewCanvasColour = 0xFFFFFF;

// Radii beyond this many pixels are clamped: such an outline is far off the
// canvas anyway, and the clamp keeps the ellipse arithmetic inside 64 bits.
constexpr int kMaxRadiusPx = 16384;

int radiusPx(double units, double scale) {
  const double p = std::floor(std::fabs(units) * scale + 0.5);
  return p > kMaxRadiusPx ? kMaxRadiusPx : static_cast<int>(p);
}
}  // namespace

Canvas::Canvas(int widthPx, int heightPx, double widthUnits, double heightUnits)
    : width_(widthPx),
      height_(heightPx),
      scaleX_((widthPx - 1) / widthUnits),
      scaleY_((heightPx - 1) / heightUnits),
      pixels_(static_cast<size_t>(widthPx) * heightPx, kNewCanvasColour),
      data_(pixels_.data()) {
  resetDrawingState();
}

Canvas::Canvas(Canvas& whole, int firstRow, int rows)
    : width_(whole.width_),
      height_(rows),
      scaleX_(whole.scaleX_),
      scaleY_(whole.scaleY_),
      data_(whole.data_ + static_cast<size_t>(firstRow) * whole.width_) {
  resetDrawingState();
}

Canvas::~Canvas() = default;

void Canvas::reset() {
  finishDrawing();
  holding_ = nullptr;
  held_.clear();
  std::fill(pixels_.begin(), pixels_.end(), kNewCanvasColour);
  resetDrawingState();
}

void Canvas::resetDrawingState() {
  back_ = kNewCanvasColour;
  fore_ = 0;
  fillStyle_ = FillStyle::Transparent;
  fillColor_ = 0;
  fontName_ = kDefaultFontName;
  fontSize_ = 8.25f;
  font_ = nullptr;
  textFailure_ = {};
  currentX = 0;
  currentY = 0;
}

void Canvas::fill(Colour c) {
  if (holding_) return hold(HeldShape::Kind::Fill, 0, 0, 0, 0, c);
  std::fill_n(data_, static_cast<size_t>(width_) * height_, c);
}

void Canvas::clear() {
  fill(back_);
  currentX = 0;
  currentY = 0;
}

void Canvas::setBackColor(Colour c) {
  back_ = c;
  fill(back_);
}

void Canvas::setFontName(std::string_view name) {
  fontName_ = std::string(name);
  font_ = nullptr;  // resolved on the next print
  textFailure_ = {};
}

// The face of the font name, resolved at the first text; a face that cannot
// be loaded is not asked for again until the name is set again.
const Font* Canvas::face() const {
  if (!font_ && textFailure_) {
    if (Result loaded = Font::load(fontName_); loaded) font_ = Font::forName(fontName_);
    else textFailure_ = std::move(loaded);
  }
  return font_;
}

std::optional<TextLine> Canvas::layOut(std::string_view utf8) const { return layOut(utf8, fontSize_); }

std::optional<TextLine> Canvas::layOut(std::string_view utf8, float points) const {
  const Font* const font = face();
  if (!font) return std::nullopt;
  return std::optional<TextLine>(std::in_place, *font, utf8, points);
}

void Canvas::print(std::string_view utf8, bool endLine) {
  if (const std::optional<TextLine> line = layOut(utf8)) print(*line, endLine);
}

void Canvas::print(const TextLine& line, bool endLine) {
  // A face draws on one thread at a time: text waits for the shapes before it
  // and is drawn at once.
  drawNoted();
  finishDrawing();
  line.draw(*this, toPxX(currentX), toPxY(currentY), fore_);
  if (endLine) {
    currentX = 0;
    currentY = static_cast<float>(currentY + line.face().lineHeightPx(line.points()) * unitsPerPxY());
  } else {
    currentX = static_cast<float>(currentX + line.widthPx() * unitsPerPxX());
  }
}

// ---- segments --------------------------------------------------------------

void Canvas::line(float x1, float y1, float x2, float y2, Colour c) {
  assert(c >= 0 && c <= 0xFFFFFF);
  linePx(toPxX(x1), toPxY(y1), toPxX(x2), toPxY(y2), c);
}

// Rasterises the segment as the pixels nearest to the ideal line along the
// major axis (a Bresenham line). Endpoints are put in a fixed order first, so
// that a segment from a to b covers the same pixels as one from b to a. The
// part outside the bitmap is cut off arithmetically, so a segment far off the
// canvas costs nothing.
void Canvas::linePx(long x0, long y0, long x1, long y1, Colour c) {
  if (holding_) {  // the ends are pixels of toPx, within 32 bits
    return hold(HeldShape::Kind::Line, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                 static_cast<int>(y1), c);
  }
  const bool xMajor = std::labs(x1 - x0) >= std::labs(y1 - y0);
  long major0 = xMajor ? x0 : y0, major1 = xMajor ? x1 : y1;
  long minor0 = xMajor ? y0 : x0, minor1 = xMajor ? y1 : x1;
  if (major0 > major1) {
    std::swap(major0, major1);
    std::swap(minor0, minor1);
  }
  const long majorSize = xMajor ? width_ : height_;
  const long minorSize = xMajor ? height_ : width_;
  const long len = major1 - major0;            // D
  const long dm = std::labs(minor1 - minor0);  // minor extent
  const long sgn = minor1 >= minor0 ? 1 : -1;

  // Step t (0..len) sits at major0 + t and minor0 + sgn * q(t), with
  // q(t) = floor((2 t dm + len) / (2 len)), the rounded ideal offset.
  long tLo = std::max(0L, -major0);
  long tHi = std::min(len, majorSize - 1 - major0);
  // Offsets q that keep the minor coordinate inside the bitmap.
  long qLo = sgn > 0 ? -minor0 : minor0 - (minorSize - 1);
  long qHi = sgn > 0 ? (minorSize - 1) - minor0 : minor0;
  if (dm == 0) {
    if (qLo > 0 || qHi < 0) return;
  } else {
    const long twoLen = 2 * len, twoDm = 2 * dm;
    auto ceilDiv = [](long a, long b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); };
    if (qLo > 0) tLo = std::max(tLo, ceilDiv(twoLen * qLo - len, twoDm));
    if (qHi < dm) tHi = std::min(tHi, ceilDiv(twoLen * (qHi + 1) - len, twoDm) - 1);
  }
  if (tLo > tHi) return;

  const long twoLen = 2 * (len > 0 ? len : 1);
  long num = 2 * tLo * dm + len;
  long q = num / twoLen;
  long rem = num % twoLen;
  long majorPos = major0 + tLo;
  long minorPos = minor0 + sgn * q;
  Colour* p = xMajor ? &data_[minorPos * width_ + majorPos] : &data_[majorPos * width_ + minorPos];
  const long majorStride = xMajor ? 1 : width_;
  const long minorStride = xMajor ? sgn * width_ : sgn;
  const long twoDm = 2 * dm;
  for (long t = tLo; t <= tHi; ++t) {
    *p = c;
    p += majorStride;
    rem += twoDm;
    if (rem >= twoLen) {
      rem -= twoLen;
      p += minorStride;
    }
  }
}

void Canvas::hspan(int y, int x0, int x1, Colour c) {
  if (holding_) return hold(HeldShape::Kind::Span, x0, y, x1, 0, c);
  if (y < 0 || y >= height_) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_ - 1);
  if (x0 > x1) return;
  std::fill_n(&data_[static_cast<size_t>(y) * width_ + x0], x1 - x0 + 1, c);
}

// ---- boxes -----------------------------------------------------------------

void Canvas::box(float x1, float y1, float x2, float y2, Colour c) {
  assert(c >= 0 && c <= 0xFFFFFF);
  int left = toPxX(x1), right = toPxX(x2), top = toPxY(y1), bottom = toPxY(y2);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (fillStyle_ == FillStyle::Solid) {
    for (int y = std::max(top + 1, 0); y <= std::min(bottom - 1, height_ - 1); ++y) hspan(y, left + 1, right - 1, fillColor_);
  }
  hspan(top, left, right, c);
  hspan(bottom, left, right, c);
  linePx(left, top, left, bottom, c);
  linePx(right, top, right, bottom, c);
}

// ---- circles and ellipses --------------------------------------------------

void Canvas::circle(float x, float y, float r, Colour c, float aspect) {
  assert(c >= 0 && c <= 0xFFFFFF);
  const double asp = std::fabs(static_cast<double>(aspect));
  const double rx = asp <= 1 ? r : r / asp;  // round circles (the most) need no division
  const double ry = asp < 1 ? r * asp : r;
  const int cx = toPxX(x), cy = toPxY(y);
  const int a = radiusPx(rx, scaleX_), b = radiusPx(ry, scaleY_);
  if (cx + a < 0 || cx - a >= width_ || cy + b < 0 || cy - b >= height_) return;
  if (fillStyle_ == FillStyle::Solid) {
    fillEllipsePx(cx, cy, a, b, fillColor_);
    // The filling reaches every outline pixel of its row: an outline in the
    // same colour would change nothing.
    if (c == fillColor_ && a > 0 && b > 0) return;
  }
  ellipsePx(cx, cy, a, b, c);
}

namespace {

// Walks one quadrant of the ellipse x^2/a^2 + y^2/b^2 = 1 (a, b >= 1) with the
// integer midpoint method, calling visit(x, y) for every outline point from
// (0, b) to (a, 0). visit returns false to stop early.
template <typename Visit>
void walkQuadrant(long a, long b, Visit visit) {
  const long a2 = a * a, b2 = b * b;
  long x = 0, y = b;
  long d1 = 4 * b2 - 4 * a2 * b + a2;
  while (2 * b2 * (x + 1) < a2 * (2 * y - 1)) {
    if (!visit(x, y)) return;
    if (d1 < 0) {
      d1 += 4 * b2 * (2 * x + 3);
    } else {
      d1 += 4 * b2 * (2 * x + 3) + 4 * a2 * (2 - 2 * y);
      --y;
    }
    ++x;
  }
  long d2 = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
  while (y >= 0) {
    if (!visit(x, y)) return;
    if (d2 > 0) {
      d2 += 4 * a2 * (3 - 2 * y);
    } else {
      d2 += 4 * b2 * (2 * x + 2) + 4 * a2 * (3 - 2 * y);
      ++x;
    }
    --y;
  }
}

// Circles up to this radius come from a table made once, which saves the walk
// for the many small dots and rings the motifs draw.
constexpr int kTabledRadius = 64;

struct QuadrantPoint {
  int x, y;
};

struct CircleTables {
  std::vector<QuadrantPoint> points;  // all radii, one after the other
  int first[kTabledRadius + 2] = {};  // points of radius r: [first[r], first[r + 1])
  std::vector<int> halfWidths;        // radius r, row y (0..r): at firstRow[r] + y
  int firstRow[kTabledRadius + 1] = {};
  CircleTables() {
    for (int r = 1; r <= kTabledRadius; ++r) {
      first[r] = static_cast<int>(points.size());
      firstRow[r] = static_cast<int>(halfWidths.size());
      halfWidths.resize(halfWidths.size() + r + 1);
      walkQuadrant(r, r, [&](long x, long y) {
        points.push_back({static_cast<int>(x), static_cast<int>(y)});
        halfWidths[firstRow[r] + y] = static_cast<int>(x);
        return true;
      });
    }
    first[kTabledRadius + 1] = static_cast<int>(points.size());
  }
};

const CircleTables& circleTables() {
  static const CircleTables tables;
  return tables;
}

// Calls visit(x, y) for the quadrant's outline points, as walkQuadrant does.
template <typename Visit>
void forEachQuadrantPoint(long a, long b, Visit visit) {
  if (a == b && a <= kTabledRadius) {
    const CircleTables& tables = circleTables();
    const QuadrantPoint* p = tables.points.data();
    for (int k = tables.first[a], end = tables.first[a + 1]; k < end; ++k)
      if (!visit(p[k].x, p[k].y)) return;
    return;
  }
  walkQuadrant(a, b, visit);
}

}  // namespace

void Canvas::ellipsePx(int cx, int cy, int a, int b, Colour c) {
  if (holding_) return hold(HeldShape::Kind::Ellipse, cx, cy, a, b, c);
  if (a == 0 || b == 0) {  // degenerate: a point or a straight line
    linePx(cx - a, cy - b, cx + a, cy + b, c);
    return;
  }
  const bool whollyInside = cx - a >= 0 && cx + a < width_ && cy - b >= 0 && cy + b < height_;
  if (whollyInside) {
    Colour* centre = &data_[static_cast<size_t>(cy) * width_ + cx];
    const long w = width_;
    forEachQuadrantPoint(a, b, [&](long x, long y) {
      centre[y * w + x] = c;
      centre[y * w - x] = c;
      centre[-y * w + x] = c;
      centre[-y * w - x] = c;
      return true;
    });
    return;
  }
  forEachQuadrantPoint(a, b, [&](long x, long y) {
    const long left = cx - x, right = cx + x;
    if (left < 0 && right >= width_) return false;  // x only grows: the rest is off the canvas
    const long top = cy - y, bottom = cy + y;
    if (top >= 0 && top < height_) {
      if (left >= 0 && left < width_) setPixel(static_cast<int>(left), static_cast<int>(top), c);
      if (right >= 0 && right < width_) setPixel(static_cast<int>(right), static_cast<int>(top), c);
    }
    if (bottom >= 0 && bottom < height_) {
      if (left >= 0 && left < width_) setPixel(static_cast<int>(left), static_cast<int>(bottom), c);
      if (right >= 0 && right < width_) setPixel(static_cast<int>(right), static_cast<int>(bottom), c);
    }
    return true;
  });
}

// Fills every pixel inside the outline that ellipsePx draws: per row, the
// span out to the outline's farthest point on that row.
void Canvas::fillEllipsePx(int cx, int cy, int a, int b, Colour c) {
  if (holding_) return hold(HeldShape::Kind::FilledEllipse, cx, cy, a, b, c);
  if (a == 0 || b == 0) return;  // no interior
  const int* half;
  if (a == b && a <= kTabledRadius) {
    const CircleTables& tables = circleTables();
    half = &tables.halfWidths[tables.firstRow[a]];
  } else {
    if (rowHalfWidth_.size() < static_cast<size_t>(b) + 1) rowHalfWidth_.resize(static_cast<size_t>(b) + 1);
    int* widths = rowHalfWidth_.data();
    walkQuadrant(a, b, [&](long x, long y) {
      widths[y] = static_cast<int>(x);  // x grows along the walk: the last one per row is the widest
      return true;
    });
    half = widths;
  }
  if (cx - a >= 0 && cx + a < width_ && cy - b >= 0 && cy + b < height_) {
    Colour* centre = &data_[static_cast<size_t>(cy) * width_ + cx];
    for (int dy = -b; dy <= b; ++dy) {
      const int hw = half[dy < 0 ? -dy : dy];
      Colour* row = centre + static_cast<long>(dy) * width_;
      for (int x = -hw; x <= hw; ++x) row[x] = c;  // spans are short: a plain loop beats fill_n
    }
    return;
  }
  const int yFrom = std::max(-b, -cy), yTo = std::min(b, height_ - 1 - cy);
  for (int dy = yFrom; dy <= yTo; ++dy) {
    const int hw = half[dy < 0 ? -dy : dy];
    hspan(cy + dy, cx - hw, cx + hw, c);
  }
}

// ---- snapshots -------------------------------------------------------------

std::vector<unsigned char> rgbBytes(BitmapView bitmap) {
  const size_t count = static_cast<size_t>(bitmap.width) * bitmap.height;
  std::vector<unsigned char> rgb(count * 3);
  for (size_t k = 0; k < count; ++k) {
    const Colour c = bitmap.pixels[k] < 0 ? 0 : bitmap.pixels[k];
    rgb[3 * k] = static_cast<unsigned char>(c & 0xFF);
    rgb[3 * k + 1] = static_cast<unsigned char>((c >> 8) & 0xFF);
    rgb[3 * k + 2] = static_cast<unsigned char>((c >> 16) & 0xFF);
  }
  return rgb;
}

// With the bitmap's pointer and size in locals: through setPixel every write
// would make the compiler read them again.
void Canvas::setColumnWhereGiven(int px, const Colour* colours, int count) {
  if (px < 0 || px >= width_) return;
  Colour* pixel = data_ + px;
  const long width = width_;
  for (int y = 0, rows = std::min(count, height_); y < rows; ++y, pixel += width)
    if (colours[y] != kNoColour) *pixel = colours[y];
}

void Canvas::setRowWhereGiven(int py, const Colour* colours, int count) {
  if (py < 0 || py >= height_) return;
  Colour* row = data_ + static_cast<size_t>(py) * width_;
  for (int x = 0, columns = std::min(count, width_); x < columns; ++x)
    if (colours[x] != kNoColour) row[x] = colours[x];
}

Snapshot Canvas::image() const {
  assert(!holding_);
  return Snapshot{width_, height_, {pixels_.begin(), pixels_.end()}};
}

void Canvas::setPicture(const Snapshot& s) {
  assert(s.width == width_ && s.height == height_);
  pixels_.assign(s.pixels.begin(), s.pixels.end());
  data_ = pixels_.data();
}

void Canvas::copyFrom(const Canvas& other) {
  assert(other.width_ == width_ && other.height_ == height_);
  assert(!other.holding_);
  std::copy(other.pixels_.begin(), other.pixels_.end(), pixels_.begin());
}

// ---- held drawing ----------------------------------------------------------

void Canvas::holdDrawing(WorkerPool& pool) {
  finishDrawing();
  held_.clear();
  // Whole batches from the start: growing them would copy every shape noted so far, again and again.
  held_.reserve(kHeldBatch);
  drawing_.reserve(kHeldBatch);
  holding_ = &pool;
}

void Canvas::drawHeld() {
  drawNoted();
  finishDrawing();
  holding_ = nullptr;
}

// The noted shapes go to the pool's threads; the next ones are noted while
// they draw, which they finish first.
void Canvas::drawNoted() {
  if (!holding_ || held_.empty()) return;
  finishDrawing();
  std::swap(held_, drawing_);
  held_.clear();
  const int bands = std::min(holding_->threads(), height_);
  auto drawBand = [this, bands](int band) {
    const int firstRow = height_ * band / bands;
    Canvas rows(*this, firstRow, height_ * (band + 1) / bands - firstRow);
    for (const HeldShape& shape : drawing_) rows.drawInBand(shape, firstRow);
  };
  drawingJob_ = std::make_unique<WorkerPool::Job>(*holding_, bands, drawBand);
}

void Canvas::finishDrawing() {
  if (!drawingJob_) return;
  for (int band = 0, bands = std::min(holding_->threads(), height_); band < bands; ++band) drawingJob_->waitFor(band);
  drawingJob_.reset();
}

// Every shape lands on the same pixels wherever the bitmap's first row is, so
// a band draws it moved up by its first row, and its own edges clip it.
void Canvas::drawInBand(const HeldShape& shape, int firstRow) {
  using Kind = HeldShape::Kind;
  const int y0 = shape.y0 - firstRow;
  // A line's rows lie between its ends' rows, an ellipse's within its
  // vertical radius of its centre: a shape that misses the band is passed
  // over before any clipping.
  auto missed = [this](long top, long bottom) { return bottom < 0 || top >= height_; };
  switch (shape.kind) {
    case Kind::Line: {
      const int y1 = shape.y1 - firstRow;
      if (!missed(std::min(y0, y1), std::max(y0, y1))) linePx(shape.x0, y0, shape.x1, y1, shape.colour);
      break;
    }
    case Kind::Ellipse:
      if (!missed(y0 - std::labs(shape.y1), y0 + std::labs(shape.y1))) ellipsePx(shape.x0, y0, shape.x1, shape.y1, shape.colour);
      break;
    case Kind::FilledEllipse:
      if (!missed(y0 - std::labs(shape.y1), y0 + std::labs(shape.y1))) fillEllipsePx(shape.x0, y0, shape.x1, shape.y1, shape.colour);
      break;
    case Kind::Span: hspan(y0, shape.x0, shape.x1, shape.colour); break;
    case Kind::Point:
      if (inside(shape.x0, y0)) setPixel(shape.x0, y0, shape.colour);
      break;
    case Kind::Fill: fill(shape.colour); break;
  }
}

}  // namespace lumora
