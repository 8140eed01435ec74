// Exact pixels on small canvases counted in pixels (one unit per pixel).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "raster/Canvas.h"
#include "raster/Font.h"
#include "platform/WorkerPool.h"
#include "session/PictureSizes.h"
#include "raster/RasterFailures.h"

namespace lumora {
namespace {

constexpr Colour kWhite = 0xFFFFFF, kInk = 0x0000FF, kFill = 0x00FF00;

// A canvas of w x h pixels, white, counted in pixels.
struct SmallCanvas : Canvas {
  SmallCanvas(int w, int h) : Canvas(w, h, w - 1, h - 1) {}
  std::string row(int y) const {
    std::string s;
    for (int x = 0; x < widthPx(); ++x) s += pixel(x, y) == kWhite ? '.' : pixel(x, y) == kInk ? '#' : pixel(x, y) == kFill ? 'o' : '?';
    return s;
  }
  int count(Colour c) const {
    int n = 0;
    for (int y = 0; y < heightPx(); ++y)
      for (int x = 0; x < widthPx(); ++x) n += pixel(x, y) == c;
    return n;
  }
};

TEST(CanvasTest, UnitsMapOntoTheFirstAndLastPixel) {
  Canvas c(kPictureWidthPx, kPictureHeightPx, kPictureWidthUnits, kPictureHeightUnits);
  EXPECT_EQ(c.toPxX(0), 0);
  EXPECT_EQ(c.toPxX(900), 895);
  EXPECT_EQ(c.toPxY(0), 0);
  EXPECT_EQ(c.toPxY(675), 670);
  EXPECT_EQ(c.toPxX(450), 448);  // 447.5 rounds up
}

// Units far off the canvas, infinite or not a number land on a pixel within
// 1e7 of 0, so that every pixel number fits an int and reads nothing.
TEST(CanvasTest, UnitsFarOffTheCanvasAreHeldWithinTenMillionPixels) {
  Canvas c(kPictureWidthPx, kPictureHeightPx, kPictureWidthUnits, kPictureHeightUnits);
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(c.toPxX(1e300), 10000000);
  EXPECT_EQ(c.toPxX(inf), 10000000);
  EXPECT_EQ(c.toPxX(-1e300), -10000000);
  EXPECT_EQ(c.toPxY(-inf), -10000000);
  EXPECT_EQ(c.toPxY(std::nan("")), -10000000);
  EXPECT_EQ(c.pixelAt(std::numeric_limits<float>::quiet_NaN(), 0), kNoColour);
}

TEST(CanvasTest, PointOutsideTheBitmapIsMinusOne) {
  Canvas c(kPictureWidthPx, kPictureHeightPx, kPictureWidthUnits, kPictureHeightUnits);
  c.drawPoint(900, 675, 0x123456);
  EXPECT_EQ(c.pixelAt(900, 675), 0x123456);
  EXPECT_EQ(c.pixelAt(0, 0), kWhite);
  struct Case { float x, y; } outside[] = {{-1, 0}, {0, -1}, {901, 0}, {0, 676}, {1e9f, 5}, {-1e9f, 5}};
  for (const Case& p : outside) EXPECT_EQ(c.pixelAt(p.x, p.y), kNoColour) << p.x << "," << p.y;
}

TEST(CanvasTest, LineCoversTheSamePixelsInBothDirections) {
  SmallCanvas a(12, 9), b(12, 9);
  a.line(1, 1, 10, 6, kInk);
  b.line(10, 6, 1, 1, kInk);
  for (int y = 0; y < 9; ++y) EXPECT_EQ(a.row(y), b.row(y));
  EXPECT_EQ(a.count(kInk), 10);  // one pixel per column of the major axis, both ends included
  EXPECT_EQ(a.pixel(1, 1), kInk);
  EXPECT_EQ(a.pixel(10, 6), kInk);
}

TEST(CanvasTest, LineIsClippedWithoutChangingItsPixels) {
  SmallCanvas whole(40, 40), clipped(10, 10);
  whole.line(-15, -7, 30, 25, kInk);
  clipped.line(-15, -7, 30, 25, kInk);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(clipped.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
  SmallCanvas far(10, 10);
  far.line(-1e7f, -1e7f, -5e6f, 1e7f, kInk);  // wholly outside: nothing, and fast
  EXPECT_EQ(far.count(kInk), 0);
}

TEST(CanvasTest, BoxDrawsOutlineAndFillsByFillStyle) {
  SmallCanvas c(7, 6);
  c.box(1, 1, 5, 4, kInk);
  EXPECT_EQ(c.row(1), ".#####.");
  EXPECT_EQ(c.row(2), ".#...#.");
  EXPECT_EQ(c.row(4), ".#####.");
  c.setFillStyle(FillStyle::Solid);
  c.setFillColor(kFill);
  c.box(5, 4, 1, 1, kInk);  // corners in either order
  EXPECT_EQ(c.row(2), ".#ooo#.");
  EXPECT_EQ(c.row(3), ".#ooo#.");
}

TEST(CanvasTest, CircleOutlineIsSymmetricAndTransparentByDefault) {
  SmallCanvas c(11, 11);
  c.circle(5, 5, 4, kInk);
  EXPECT_EQ(c.pixel(5, 1), kInk);
  EXPECT_EQ(c.pixel(9, 5), kInk);
  EXPECT_EQ(c.pixel(5, 5), kWhite);  // interior untouched
  for (int y = 0; y < 11; ++y) {
    const std::string r = c.row(y);
    EXPECT_EQ(r, std::string(r.rbegin(), r.rend()));  // left-right mirror
    EXPECT_EQ(r, c.row(10 - y));                     // top-bottom mirror
  }
}

TEST(CanvasTest, AspectBelowOneKeepsTheHorizontalRadius) {
  SmallCanvas c(21, 21);
  c.circle(10, 10, 8, kInk, 0.5f);  // 8 across, 4 down
  EXPECT_EQ(c.pixel(2, 10), kInk);
  EXPECT_EQ(c.pixel(18, 10), kInk);
  EXPECT_EQ(c.pixel(10, 6), kInk);
  EXPECT_EQ(c.pixel(10, 14), kInk);
  EXPECT_EQ(c.pixel(10, 5), kWhite);
}

TEST(CanvasTest, AspectOfOneOrMoreKeepsTheVerticalRadius) {
  SmallCanvas c(21, 21);
  c.circle(10, 10, 8, kInk, 2.0f);  // 8 down, 4 across
  EXPECT_EQ(c.pixel(10, 2), kInk);
  EXPECT_EQ(c.pixel(10, 18), kInk);
  EXPECT_EQ(c.pixel(6, 10), kInk);
  EXPECT_EQ(c.pixel(14, 10), kInk);
  EXPECT_EQ(c.pixel(5, 10), kWhite);
}

TEST(CanvasTest, SolidFillStyleFillsTheInteriorUpToTheOutline) {
  SmallCanvas c(11, 11);
  c.setFillStyle(FillStyle::Solid);
  c.setFillColor(kFill);
  c.circle(5, 5, 4, kInk);
  EXPECT_EQ(c.pixel(5, 5), kFill);
  EXPECT_EQ(c.pixel(5, 1), kInk);
  for (int y = 0; y < 11; ++y) {  // no gap between the filling and the outline
    const std::string r = c.row(y);
    const auto first = r.find_first_not_of('.'), last = r.find_last_not_of('.');
    if (first == std::string::npos) continue;
    EXPECT_EQ(r.substr(first, last - first + 1).find('.'), std::string::npos) << r;
  }
}

TEST(CanvasTest, CircleOfRadiusZeroIsOnePixel) {
  SmallCanvas c(5, 5);
  c.circle(2, 2, 0, kInk);
  EXPECT_EQ(c.count(kInk), 1);
  EXPECT_EQ(c.pixel(2, 2), kInk);
}

TEST(CanvasTest, CirclePartlyOutsideIsClipped) {
  SmallCanvas c(10, 10);
  c.circle(0, 0, 6, kInk);
  c.circle(20, 5, 14, kInk);
  EXPECT_EQ(c.pixel(6, 0), kInk);
  EXPECT_EQ(c.pixel(0, 6), kInk);
  EXPECT_EQ(c.pixel(6, 5), kInk);
}

TEST(CanvasTest, SnapshotsAreIndependentCopies) {
  SmallCanvas a(4, 4), b(4, 4);
  a.drawPoint(1, 1, kInk);
  const Snapshot shot = a.image();
  a.drawPoint(2, 2, kInk);
  b.setPicture(shot);
  EXPECT_EQ(b.pixel(1, 1), kInk);
  EXPECT_EQ(b.pixel(2, 2), kWhite);
  b.drawPoint(3, 3, kInk);
  EXPECT_EQ(a.pixel(3, 3), kWhite);
  EXPECT_EQ(shot.pixels[3 * 4 + 3], kWhite);
}

TEST(CanvasTest, ClsAndBackColorFillAndResetTheTextPosition) {
  SmallCanvas c(4, 4);
  c.setBackColor(kFill);
  EXPECT_EQ(c.count(kFill), 16);
  c.drawPoint(1, 1, kInk);
  c.currentX = 3;
  c.currentY = 2;
  c.clear();
  EXPECT_EQ(c.count(kFill), 16);
  EXPECT_EQ(c.currentX, 0);
  EXPECT_EQ(c.currentY, 0);
}

TEST(CanvasTest, ResetLeavesTheCanvasAsConstructionDoes) {
  SmallCanvas c(6, 4);
  c.setBackColor(kFill);
  c.setForeColor(kInk);
  c.setFillStyle(FillStyle::Solid);
  c.setFillColor(kInk);
  c.setFontName("Times New Roman");
  c.setFontSize(20);
  c.currentX = 3, c.currentY = 2;
  c.reset();
  const SmallCanvas fresh(6, 4);
  EXPECT_EQ(c.image().pixels, fresh.image().pixels);
  EXPECT_EQ(c.backColor(), fresh.backColor());
  EXPECT_EQ(c.foreColor(), fresh.foreColor());
  EXPECT_EQ(c.fillStyle(), fresh.fillStyle());
  EXPECT_EQ(c.fillColor(), fresh.fillColor());
  EXPECT_EQ(c.fontName(), fresh.fontName());
  EXPECT_EQ(c.fontSize(), fresh.fontSize());
  EXPECT_EQ(c.currentX, 0);
  EXPECT_EQ(c.currentY, 0);
}

TEST(CanvasTest, PrintPaintsOnlyTheGlyphsAndAdvancesThePosition) {
  SmallCanvas c(200, 40);
  c.setFontSize(12);
  c.currentX = 5;
  c.currentY = 2;
  c.print("ll", false);
  EXPECT_GT(c.count(0), 0);                 // glyphs in the fore colour (black)
  EXPECT_EQ(c.count(0) + c.count(kWhite), 200 * 40);  // aliased: nothing in between
  const float afterFirst = c.currentX;
  EXPECT_GT(afterFirst, 5);
  EXPECT_EQ(c.currentY, 2);
  c.print("#", true);  // ends the line: back to the left edge, one line down
  EXPECT_EQ(c.currentX, 0);
  EXPECT_GT(c.currentY, 2);
  for (int y = 0; y < 40; ++y) EXPECT_EQ(c.pixel(0, y), kWhite);  // nothing left of the start
}

// Every kind of shape, thousands of them, many reaching over the edges and
// across the rows where bands meet; the background changes half way, and text
// is printed among them. Drawn with the canvas's state changing as it goes.
void drawBusyScene(Canvas& c) {
  std::uint32_t state = 12345;
  auto next = [&](int n) { return static_cast<int>((state = state * 1103515245u + 12345u) >> 8) % n; };
  auto coordinate = [&] { return static_cast<float>(next(1400) - 250) + next(8) / 8.0f; };
  c.setFontSize(28);
  for (int k = 0; k < 40000; ++k) {
    const Colour colour = next(0x1000000);
    c.setFillStyle(next(4) ? FillStyle::Transparent : FillStyle::Solid);
    c.setFillColor(next(3) ? next(0x1000000) : colour);
    if (k == 20000) c.setBackColor(colour);
    if (k == 39500) c.clear();
    if (k % 300 == 0) {
      c.setForeColor(colour);
      c.currentX = coordinate(), c.currentY = coordinate();
      c.print("Ag\u017e", k % 600 == 0);
    }
    switch (next(5)) {
      case 0: c.line(coordinate(), coordinate(), coordinate(), coordinate(), colour); break;
      case 1: c.circle(coordinate(), coordinate(), static_cast<float>(next(90)), colour); break;
      case 2: c.circle(coordinate(), coordinate(), static_cast<float>(next(300)), colour, next(30) / 10.0f); break;
      case 3: {
        const float x = coordinate(), y = coordinate();
        c.box(x, y, x + static_cast<float>(next(200)), y - static_cast<float>(next(200)), colour);
        break;
      }
      default: c.drawPoint(coordinate(), coordinate(), colour); break;
    }
  }
}

// A greeting's bitmap starts on a large page, so that the system can give it
// whole large pages, and keeps what it holds when the canvas moves or takes a
// snapshot back.
TEST(CanvasTest, GreetingBitmapsStartOnALargePage) {
  Canvas large(kPictureWidthPx, kPictureHeightPx, kPictureWidthUnits, kPictureHeightUnits);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(large.pixels()) % kLargePageBytes, 0u);
  large.drawPoint(450, 300, kInk);
  const Canvas moved = std::move(large);
  EXPECT_EQ(moved.pixelAt(450, 300), kInk);

  Canvas again(kPictureWidthPx, kPictureHeightPx, kPictureWidthUnits, kPictureHeightUnits);
  again.setPicture(moved.image());
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(again.pixels()) % kLargePageBytes, 0u);
  EXPECT_TRUE(again.image().pixels == moved.image().pixels);
}

// Held drawing shared out to 1, 2 or 3 threads (3: bands of unequal height)
// leaves every pixel and the text position as drawing at once does.
TEST(CanvasTest, DrawingHeldForAllCoresLeavesTheSameBitmap) {
  Canvas atOnce(300, 211, 900, 675);
  drawBusyScene(atOnce);
  for (int threads : {1, 2, 3}) {
    SCOPED_TRACE(threads);
    WorkerPool pool(threads);
    Canvas held(300, 211, 900, 675);
    held.holdDrawing(pool);
    drawBusyScene(held);
    held.drawHeld();
    EXPECT_TRUE(held.image().pixels == atOnce.image().pixels);
    EXPECT_EQ(held.currentX, atOnce.currentX);
    EXPECT_EQ(held.currentY, atOnce.currentY);
  }
}

TEST(FontTest, TimesNewRomanResolvesToAMetricCompatibleSerif) {
  const Font& font = *Font::forName("Times New Roman");
  EXPECT_TRUE(font.family() == "Liberation Serif" || font.family() == "Tinos") << font.family();
}

TEST(FontTest, AMissingFamilyFailsWhenLoadedAndWhenAskedFor) {
  const Result loaded = Font::load("No Such Family Lumora");
  EXPECT_EQ(loaded.failure, RasterFailure::FontMissing);
  EXPECT_EQ(loaded.details, "No Such Family Lumora");
  EXPECT_EQ(Font::forName("No Such Family Lumora"), nullptr);
}

// A canvas whose face cannot be loaded prints nothing, leaves its text
// position and says why, until its font name is set again.
TEST(FontTest, ACanvasWhoseFaceIsMissingPrintsNothingAndSaysWhy) {
  Canvas canvas(60, 40, 60, 40);
  canvas.setFontName("No Such Family Lumora");
  canvas.currentX = 3;
  canvas.print("Ab", true);
  canvas.print("Cd", false);
  EXPECT_EQ(canvas.textFailure().failure, RasterFailure::FontMissing);
  EXPECT_EQ(canvas.textFailure().details, "No Such Family Lumora");
  EXPECT_EQ(canvas.currentX, 3);
  EXPECT_FALSE(canvas.layOut("Ab"));
  EXPECT_TRUE(std::all_of(canvas.pixels(), canvas.pixels() + 60 * 40, [](Colour c) { return c == 0xFFFFFF; }));

  canvas.setFontName(kDefaultFontName);
  EXPECT_TRUE(canvas.textFailure());
  canvas.print("Ab", true);
  EXPECT_TRUE(canvas.textFailure());
  EXPECT_FALSE(std::all_of(canvas.pixels(), canvas.pixels() + 60 * 40, [](Colour c) { return c == 0xFFFFFF; }));
}

}  // namespace
}  // namespace lumora
