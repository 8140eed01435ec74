#include "session/Draws.h"
#include "deform/Deform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "colour/Colour.h"

namespace lumora {

namespace {

constexpr double kFullTurn = 6.283;      // the starting angles' range: 6.283, a little short of 2 pi
constexpr double kFoldMargin = 5;        // source points are folded back this far inside the edges
constexpr int kColumnsPerMark = 30;      // the first pass shows one "#" per this many columns
constexpr const char* kColumnMark = "#";

// The turned arm angles' sines and cosines at the current pixel.
struct ArmTrig {
  double sin1, cos1, sin2, cos2, sin3, cos3;
};

// A1, A2, A3: the arms' lengths at the current pixel.
using ArmLengths = std::array<double, 3>;

// sin(k / divisor) for whole k from 0 to 1199: channels (up to 255), their
// sum (765) and distances on the canvas (1125). Each entry is the same sin of
// the same quotient, computed once per divisor instead of once per pixel.
class WholeSines {
 public:
  double operator()(double k, double divisor) {
    if (!(k >= 0 && k < kSize) || k != static_cast<int>(k)) return std::sin(k / divisor);
    if (divisor != divisor_) fill(divisor);
    return sines_[static_cast<int>(k)];
  }

 private:
  static constexpr int kSize = 1200;
  void fill(double divisor) {
    divisor_ = divisor;
    for (int k = 0; k < kSize; ++k) sines_[k] = std::sin(k / divisor);
  }
  double divisor_ = std::nan("");
  std::array<double, kSize> sines_{};
};

// One table serves the picture: its mode and divisors stay the same over a pass.
thread_local WholeSines wholeSines;

// A length whose division fails (a zero divisor) is never assigned and stays 0.
inline double over(double numerator, double divisor) { return divisor == 0 ? 0 : numerator / divisor; }
inline double sineOver(double numerator, double divisor) { return divisor == 0 ? 0 : wholeSines(numerator, divisor); }

// Mode 3: a factor from 1 to under 1.2 from two draws. The factor and its
// product with the base length are single precision, as the draws are.
double jitteredLength(Session& s, double base) {
  const float u = Rnd(s);
  const float w = Rnd(s);
  const float factor = u / (w * 50.0f + 5.0f) + 1.0f;
  return static_cast<float>(base) * factor;
}

// ---- the thirteen deformation modes ----------------------------------------

ArmLengths byPositionWaves(Session& s, const ArmTrig&) {  // 1
  return {s.r1 * (std::sin(s.fi1 * s.i / 500) + 1), s.r2 * (std::sin(s.fi2 * s.j / 500) + 1),
          s.r3 * (std::sin(s.fi3 * (s.i + s.j) / 500) + 1)};
}

ArmLengths fixedLengths(Session& s, const ArmTrig&) { return {s.r1, s.r2, s.r3}; }  // 2

ArmLengths randomJitter(Session& s, const ArmTrig&) {  // 3: draws u1, w1, u2, w2, u3, w3
  const double a1 = jitteredLength(s, s.r1);
  const double a2 = jitteredLength(s, s.r2);
  const double a3 = jitteredLength(s, s.r3);
  return {a1, a2, a3};
}

ArmLengths byCrossedAngles(Session& s, const ArmTrig&) {  // 4: arm 1 follows angle 3 and arm 3 angle 1
  return {s.r1 * (1 + 0.04 * s.fi3), s.r2 * (1 + 0.04 * s.fi2), s.r3 * (1 + 0.04 * s.fi1)};
}

ArmLengths byChannels(Session& s, const ArmTrig&) {  // 5
  return {over(s.r1 * s.re1, s.bb1), over(s.r2 * s.gr1, s.bb2), over(s.r3 * s.bl1, s.bb3)};
}

ArmLengths byAngleWaves(Session& s, const ArmTrig&) {  // 6
  return {s.r1 * std::sin(2.1 * s.fi1), s.r2 * std::sin(1.8 * s.fi2), s.r3 * std::sin(1.5 * s.fi3)};
}

ArmLengths byChannelWaves(Session& s, const ArmTrig&) {  // 7
  return {s.r1 * sineOver(s.re1, s.bb4), s.r2 * sineOver(s.gr1, s.bb4), s.r3 * sineOver(s.bl1, s.bb4)};
}

ArmLengths allByOneWave(Session& s, double wave) { return {s.r1 * wave, s.r2 * wave, s.r3 * wave}; }

ArmLengths byRedWave(Session& s, const ArmTrig&) { return allByOneWave(s, sineOver(s.re1, s.bb5)); }    // 8
ArmLengths byGreenWave(Session& s, const ArmTrig&) { return allByOneWave(s, sineOver(s.gr1, s.bb5)); }  // 9
ArmLengths byBlueWave(Session& s, const ArmTrig&) { return allByOneWave(s, sineOver(s.bl1, s.bb5)); }   // 10
ArmLengths byBrightnessWave(Session& s, const ArmTrig&) {                                                 // 11
  return allByOneWave(s, sineOver(s.re1 + s.gr1 + s.bl1, s.bb6));
}

ArmLengths byCentreWaves(Session& s, const ArmTrig&) {  // 12
  centreDistances(s);
  return {s.r1 * sineOver(s.d1, 100), s.r2 * sineOver(s.d2, 100), s.r3 * sineOver(s.d3, 100)};
}

ArmLengths byCentreSwirl(Session& s, const ArmTrig& t) {  // 13
  centreDistances(s);
  return {over(s.d1, s.bb7) * (t.sin1 + 1) * t.cos1, over(s.d2, s.bb7) * (t.sin2 + 1) * t.cos2,
          over(s.d3, s.bb7) * (t.sin3 + 1) * t.cos3};
}

using ArmLengthRule = ArmLengths (*)(Session&, const ArmTrig&);

// The deformation modes: kDeformationModes[f - 1] gives the arm lengths of mode f.
constexpr std::array<ArmLengthRule, 13> kDeformationModes = {
    byPositionWaves, fixedLengths,   randomJitter,   byCrossedAngles,  byChannels,    byAngleWaves,  byChannelWaves,
    byRedWave,       byGreenWave,    byBlueWave,     byBrightnessWave, byCentreWaves, byCentreSwirl};

ArmLengths armLengths(Session& s, const ArmTrig& t) {
  const double mode = s.f;
  const int k = mode >= 1 && mode <= kDeformationModes.size() ? static_cast<int>(mode) : 0;
  if (k == 0 || k != mode) return {0, 0, 0};  // no mode of that number: the arms stay 0
  return kDeformationModes[k - 1](s, t);
}

// ---- the steps of one pixel ------------------------------------------------

// splitColour for a colour read from a canvas (packed, or -1 outside it),
// with integer arithmetic: the same barvap, re1, gr1 and bl1, without the
// floating-point remainders that would dominate the per-pixel cost.
inline void splitReadColour(Session& s, Colour c) {
  if (c < 0) {  // -1: red -1 clamps to 0, and nothing is left of it
    s.barvap = 0;
    s.re1 = s.gr1 = s.bl1 = 0;
    return;
  }
  s.re1 = c & 0xFF;
  s.barvap = c - (c & 0xFF);
  s.bl1 = c >> 16;
  s.gr1 = (c >> 8) & 0xFF;
}

// Step 5: the source point, by offset mode. Modes other than 2 and 3 (1 as
// drawn, 5 and more after kind 13) add the three arms alone.
void findSource(Session& s, double x3, double y3) {
  if (s.d == 2) {
    s.id = s.i + s.di1 + s.di2 + x3 + floorToInt(s.d1 / 10);
    s.jd = s.j + s.dj1 + s.dj2 + y3 + floorToInt(s.d2 / 10);
  } else if (s.d == 3) {  // arm 1 moves x only, arm 2 y only
    s.id = s.i + s.di1 + floorToInt(s.d2 / 10);
    s.jd = s.j + s.dj2 + floorToInt(s.d3 / 10);
  } else {
    s.id = s.i + s.di1 + s.di2 + x3;
    s.jd = s.j + s.dj1 + s.dj2 + y3;
  }
}

// Step 6: fold the source point back at the borders, each test once, in order.
// A point beyond twice the canvas stays outside and reads -1.
void foldIntoCanvas(Session& s) {
  if (s.id < kFoldMargin) s.id = std::fabs(s.id) + kFoldMargin;
  if (s.id > s.sir - kFoldMargin) s.id = 2 * (s.sir - kFoldMargin) - s.id;
  if (s.jd < kFoldMargin) s.jd = std::fabs(s.jd) + kFoldMargin;
  if (s.jd > s.vis - kFoldMargin) s.jd = 2 * (s.vis - kFoldMargin) - s.jd;
}

// RGB(Int(re3), Int(gr3), Int(bl3)) for components of 0 or more: there Int
// is the truncation, and a whole number needs no further rounding before the
// cap at 255. The general rule's floors and roundings would cost more than
// the rest of the write.
inline Colour packComponents(double red, double green, double blue) {
  auto component = [](double v) { return std::min(static_cast<Colour>(v), Colour{255}); };
  return component(red) + 256 * component(green) + 65536 * component(blue);
}

// The pixel (i, j) in the bitmaps of Picture1, Picture2 and Picture4, which
// map units onto pixels alike.
struct PixelSpot {
  int x, y;
};

PixelSpot spotOf(const Session& s) {
  return {s.Picture2.toPxX(static_cast<float>(s.i)), s.Picture2.toPxY(static_cast<float>(s.j))};
}

// Point and PSet at a spot already mapped.
inline Colour colourAt(const Canvas& c, PixelSpot at) { return c.inside(at.x, at.y) ? c.pixel(at.x, at.y) : kNoColour; }
inline void setColourAt(Canvas& c, PixelSpot at, Colour colour) {
  if (c.inside(at.x, at.y)) c.setPixel(at.x, at.y, colour);
}

// Step 9: the first pass writes into the work canvas, keeping the pixel's
// colour where the source lay off the canvas; the second (linepix = 1) writes
// the components onto the result canvas, black for such a source.
void writePixel(Session& s, PixelSpot at) {
  if (s.cikel == 1) {
    if (s.barva != kNoColour) setColourAt(s.Picture1, at, static_cast<Colour>(s.barva));
  } else if (s.cikel == 2) {
    setColourAt(s.Picture4, at, packComponents(s.re3, s.gr3, s.bl3));
  }
}

// Steps 1 to 9 for the pixel (i, j) found at spot `at`.
void remapPixelAt(Session& s, PixelSpot at);

// The pixel columns (or rows) of the loop values 0, 1, ... last, mapped once per pass.
std::vector<int> mappedOnce(double last, int (Canvas::*toPx)(double) const, const Canvas& c) {
  std::vector<int> px;
  for (double v = 0; v <= last; v += 1) px.push_back((c.*toPx)(v));
  return px;
}

// ---- the driver ------------------------------------------------------------

// Step 3 of the driver: (u * 9 + 5) / ((w * 10 + 1) * 500000), about 1e-6 to 3e-5.
double angleIncrement(Session& s) {
  const double u = Rnd(s);
  const double w = Rnd(s);
  return (u * 9 + 5) / ((w * 10 + 1) * 500000);
}

// Picture2 shows what Picture1 holds now; a pass reads only that.
void snapshotWorkCanvas(Session& s) { s.Picture2.copyFrom(s.Picture1); }

}  // namespace

void deformPicture(Session& s) {
  // 1. Starting angles of the three arms.
  s.fi1 = Rnd(s) * kFullTurn;
  s.fi2 = Rnd(s) * kFullTurn;
  s.fi3 = Rnd(s) * kFullTurn;
  s.recipe.armAngles[0] = s.fi1, s.recipe.armAngles[1] = s.fi2, s.recipe.armAngles[2] = s.fi3;

  // 2. Base lengths, 50 to 149.
  s.r1 = rndInt(s, 100, 50);
  s.r2 = rndInt(s, 100, 50);
  s.r3 = rndInt(s, 100, 50);

  // 3. How far each arm turns from one pixel to the next.
  s.dfi1 = angleIncrement(s);
  s.dfi2 = angleIncrement(s);
  s.dfi3 = angleIncrement(s);

  // 4 to 6. The first pass, column by column into the work canvas.
  deformColumns(s);

  // 7 to 9. The second, row by row onto the result canvas.
  deformRows(s);
}

void deformColumns(Session& s) {
  snapshotWorkCanvas(s);
  s.cikel = 1;
  const double lastColumn = s.sir, lastRow = s.vis;
  const std::vector<int> rowPx = mappedOnce(lastRow, &Canvas::toPxY, s.Picture2);
  for (s.i = 0; s.i <= lastColumn; s.i += 1) {
    doEvents(s);
    const int columnPx = s.Picture2.toPxX(s.i);
    size_t row = 0;
    for (s.j = 0; s.j <= lastRow; s.j += 1) remapPixelAt(s, {columnPx, rowPx[row++]});
    if (modInt(s.i, kColumnsPerMark) == 0) s.Form1Text.print(kColumnMark, false);
  }
}

void deformRows(Session& s) {
  s.cikel = 2;
  snapshotWorkCanvas(s);
  const double lastRow = s.vis, lastColumn = s.sir;
  const std::vector<int> columnPx = mappedOnce(lastColumn, &Canvas::toPxX, s.Picture2);
  for (s.j = 0; s.j <= lastRow; s.j += 1) {
    doEvents(s);
    s.drgb = static_cast<std::int16_t>(s.drgb + s.ddrgb);
    const int rowPx = s.Picture2.toPxY(s.j);
    size_t column = 0;
    for (s.i = 0; s.i <= lastColumn; s.i += 1) remapPixelAt(s, {columnPx[column++], rowPx});
  }
}

void remapPixel(Session& s) { remapPixelAt(s, spotOf(s)); }

namespace {

void remapPixelAt(Session& s, PixelSpot at) {
  // 1. Turn the arms a little further.
  s.fi1 += s.dfi1;
  s.fi2 += s.dfi2;
  s.fi3 += s.dfi3;

  // 2. The snapshot's colour under the pixel, in its components.
  s.barvap = colourAt(s.Picture2, at);
  splitReadColour(s, static_cast<Colour>(s.barvap));

  // 3. The arms' lengths by the deformation mode.
  const ArmTrig t{std::sin(s.fi1), std::cos(s.fi1), std::sin(s.fi2), std::cos(s.fi2), std::sin(s.fi3), std::cos(s.fi3)};
  const ArmLengths a = armLengths(s, t);

  // 4. The arms' x and y components; a negative length turns its arm round.
  s.di1 = a[0] * t.cos1;
  s.dj1 = a[0] * t.sin1;
  s.di2 = a[1] * t.cos2;
  s.dj2 = a[1] * t.sin2;
  const double x3 = a[2] * t.cos3, y3 = a[2] * t.sin3;

  // 5, 6. The source point, folded back into the canvas.
  findSource(s, x3, y3);
  foldIntoCanvas(s);

  // 7, 8. The colour there, in its components, lifted by the brightness offset.
  s.barva = s.Picture2.point(static_cast<float>(s.id), static_cast<float>(s.jd));
  splitReadColour(s, static_cast<Colour>(s.barva));
  s.re3 = atLeastZero(s.re1 + s.drgb);
  s.gr3 = atLeastZero(s.gr1 + s.drgb);
  s.bl3 = atLeastZero(s.bl1 + s.drgb);

  // 9. Write the pixel.
  writePixel(s, at);
}

}  // namespace

void centreDistances(Session& s) {
  s.d1 = floorToInt(std::sqrt((s.i - s.i1) * (s.i - s.i1) + (s.j - s.j1) * (s.j - s.j1)));
  s.d2 = floorToInt(std::sqrt((s.i - s.i2) * (s.i - s.i2) + (s.j - s.j2) * (s.j - s.j2)));
  s.d3 = floorToInt(std::sqrt((s.i - s.i3) * (s.i - s.i3) + (s.j - s.j3) * (s.j - s.j3)));
}

}  // namespace lumora
