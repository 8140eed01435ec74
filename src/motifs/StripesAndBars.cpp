// Stripe and bar motifs: blocks of parallel segments whose colour steps down
// the palette strip from one stroke to the next. Kind 1 (gradient bands) and
// kind 7 (bar blocks).
#include "session/Draws.h"
#include "motifs/Conventions.h"
#include "motifs/Motifs.h"

namespace lumora {

using namespace motif;

// Kind 1: a band of 151 vertical stripes (302 x 100 units), then at a new
// place a band of 151 horizontal stripes (100 x 302); each stripe is two
// segments wide and one strip row further down than the one before. 6 draws.
void motifGradientBands(Session& s) {
  // Anchor and start row of the vertical band.
  drawAnchor(s);
  double k = startRow(s);

  // Vertical stripes from left to right.
  for (double c : countedLoop(s.i, s.i + 300, 2)) {
    walkPalette(s, k, 1);
    segment(s, c, s.j, c, s.j + 100, s.barva);
    segment(s, c + 1, s.j, c + 1, s.j + 100, s.barva);
  }

  // Anchor and start row of the horizontal band.
  drawAnchor(s);
  k = startRow(s);

  // Horizontal stripes from top to bottom.
  for (double c : countedLoop(s.j, s.j + 300, 2)) {
    walkPalette(s, k, 1);
    segment(s, s.i, c, s.i + 100, c, s.barva);
    segment(s, s.i, c + 1, s.i + 100, c + 1, s.barva);
  }
}

namespace {

// The four blocks of kind 7. Each has its own anchor and start row and 32
// strokes 8 units apart; a stroke is four parallel segments one unit apart,
// two strip rows further down than the stroke before.
constexpr double kStrokeSpacing = 8;
constexpr double kRunLength = 250;  // offsets 0, 8, ..., 248: 32 strokes
constexpr double kStrokeRowStep = 2;

// Block A: vertical bars reaching r1 above and r2 below the base line.
void drawVerticalBars(Session& s) {
  drawAnchor(s);
  double k = startRow(s);
  for (double c : countedLoop(s.i, s.i + kRunLength, kStrokeSpacing)) {
    s.r1 = rndInt(s, 40, 50);
    s.r2 = rndInt(s, 40, 50);
    walkPalette(s, k, kStrokeRowStep);
    for (int u = 0; u <= 3; ++u) segment(s, c + u, s.j - s.r1, c + u, s.j + s.r2, s.barva);
  }
}

// Block B: horizontal bars reaching r1 left and r2 right of the base line.
void drawHorizontalBars(Session& s) {
  drawAnchor(s);
  double k = startRow(s);
  for (double c : countedLoop(s.j, s.j + kRunLength, kStrokeSpacing)) {
    s.r1 = rndInt(s, 40, 50);
    s.r2 = rndInt(s, 40, 50);
    walkPalette(s, k, kStrokeRowStep);
    for (int u = 0; u <= 3; ++u) segment(s, s.i - s.r1, c + u, s.i + s.r2, c + u, s.barva);
  }
}

// Block C: strokes of length r rising to the right at 45 degrees from the base line.
void drawRisingStrokes(Session& s) {
  drawAnchor(s);
  double k = startRow(s);
  for (double c : countedLoop(s.i, s.i + kRunLength, kStrokeSpacing)) {
    s.r = rndInt(s, 40, 50);
    walkPalette(s, k, kStrokeRowStep);
    for (int u = 0; u <= 3; ++u) segment(s, c + u, s.j, c + s.r + u, s.j - s.r, s.barva);
  }
}

// Block D: strokes of length r falling to the right at 45 degrees from the base line.
void drawFallingStrokes(Session& s) {
  drawAnchor(s);
  double k = startRow(s);
  for (double c : countedLoop(s.i, s.i + kRunLength, kStrokeSpacing)) {
    s.r = rndInt(s, 40, 50);
    walkPalette(s, k, kStrokeRowStep);
    for (int u = 0; u <= 3; ++u) segment(s, c + u, s.j, c + s.r + u, s.j + s.r, s.barva);
  }
}

}  // namespace

// Kind 7: four blocks of 4-unit strokes, one after the other. 204 draws.
void motifBarBlocks(Session& s) {
  drawVerticalBars(s);
  drawHorizontalBars(s);
  drawRisingStrokes(s);
  drawFallingStrokes(s);
}

}  // namespace lumora
