#include "deform/Deform.h"

#include <vector>

#include "deform/PassLines.h"
#include "deform/Remap.h"
#include "deform/RemapLines.h"
#include "session/Draws.h"

namespace lumora {

namespace {

using namespace deform;

constexpr double kFullTurn = 6.283;      // the starting angles' range: 6.283, a little short of 2 pi
constexpr int kColumnsPerMark = 30;      // the first pass shows one "#" per this many columns
constexpr const char* kColumnMark = "#";

// How far an arm turns from one pixel to the next, from two draws:
// (u * 9 + 5) / ((w * 10 + 1) * 500000), about 1e-6 to 3e-5.
double angleIncrement(Session& s) {
  const double u = Rnd(s);
  const double w = Rnd(s);
  return (u * 9 + 5) / ((w * 10 + 1) * 500000);
}

// copyCanvas shows what workCanvas holds now; a pass reads only that.
void snapshotWorkCanvas(Session& s) { s.copyCanvas.copyFrom(s.workCanvas); }

// The pixel columns (or rows) of the loop values 0, 1, ... last, mapped once per pass.
std::vector<int> mappedOnce(double last, int (Canvas::*toPx)(double) const, const Canvas& c) {
  std::vector<int> px;
  for (double v = 0; v <= last; v += 1) px.push_back((c.*toPx)(v));
  return px;
}

LineLayout columnsOf(const Session& s) {
  return {true, mappedOnce(s.sir, &Canvas::toPxX, s.copyCanvas), mappedOnce(s.vis, &Canvas::toPxY, s.copyCanvas),
          s.copyCanvas.heightPx()};
}

LineLayout rowsOf(const Session& s) {
  return {false, mappedOnce(s.vis, &Canvas::toPxY, s.copyCanvas), mappedOnce(s.sir, &Canvas::toPxX, s.copyCanvas),
          s.copyCanvas.widthPx()};
}

// The brightness offset of each row of the second pass: ddrgb added once per
// row, in 16 bits, as the loop adds it.
std::vector<double> rowOffsets(const Session& s, int rows) {
  std::vector<double> offsets;
  std::int16_t drgb = s.drgb;
  for (int row = 0; row < rows; ++row) offsets.push_back(drgb = static_cast<std::int16_t>(drgb + s.ddrgb));
  return offsets;
}

}  // namespace

void deformPicture(Session& s) {
  // Starting angles of the three arms.
  s.fi1 = Rnd(s) * kFullTurn;
  s.fi2 = Rnd(s) * kFullTurn;
  s.fi3 = Rnd(s) * kFullTurn;
  s.recipe.armAngles[0] = s.fi1, s.recipe.armAngles[1] = s.fi2, s.recipe.armAngles[2] = s.fi3;

  // Base lengths, 50 to 149.
  s.r1 = rndInt(s, 100, 50);
  s.r2 = rndInt(s, 100, 50);
  s.r3 = rndInt(s, 100, 50);

  // How far each arm turns from one pixel to the next.
  s.dfi1 = angleIncrement(s);
  s.dfi2 = angleIncrement(s);
  s.dfi3 = angleIncrement(s);

  // The first pass, column by column into the work canvas.
  deformColumns(s);

  // The second, row by row onto the result canvas.
  deformRows(s);
}

void deformColumns(Session& s) {
  snapshotWorkCanvas(s);
  s.cikel = 1;
  LineLayout columns = columnsOf(s);
  const std::vector<double> sameOffset(columns.linePx.size(), s.drgb);
  PassLines lines(s, std::move(columns), sameOffset);
  for (int column = 0; column < lines.count(); ++column) {
    s.i = column;
    doEvents(s);
    lines.leave(column, s.workCanvas);
    if (modInt(s.i, kColumnsPerMark) == 0) s.windowText.print(kColumnMark, false);
  }
  s.i = lines.count();
}

void deformRows(Session& s) {
  s.cikel = 2;
  snapshotWorkCanvas(s);
  LineLayout rows = rowsOf(s);
  const std::vector<double> offsets = rowOffsets(s, static_cast<int>(rows.linePx.size()));
  PassLines lines(s, std::move(rows), offsets);
  for (int row = 0; row < lines.count(); ++row) {
    s.j = row;
    doEvents(s);
    s.drgb = static_cast<std::int16_t>(s.drgb + s.ddrgb);
    lines.leave(row, s.resultCanvas);
  }
  s.j = lines.count();
}

void remapPixel(Session& s) {
  const PassInputs in = passInputsOf(s);
  PixelVariables v = pixelVariablesOf(s);
  const PixelSpot at{s.copyCanvas.toPxX(static_cast<float>(s.i)), s.copyCanvas.toPxY(static_cast<float>(s.j))};
  findPixelColour(in, v, at, s.drgb);
  leaveInSession(s, v);

  // Write the pixel.
  Canvas& target = s.cikel == 1 ? s.workCanvas : s.resultCanvas;
  if (const Colour c = colourWritten(in, v); c != kNoColour && target.inside(at.x, at.y)) target.setPixel(at.x, at.y, c);
}

void centreDistances(Session& s) {
  PixelVariables v = pixelVariablesOf(s);
  centreDistancesOf(passInputsOf(s), v);
  s.d1 = v.d1, s.d2 = v.d2, s.d3 = v.d3;
}

}  // namespace lumora
