// Kinds 12 to 14: starbursts, square clusters and dash clusters, drawn in flat
// colours sampled at the start row plus an offset that grows with a mark's
// angle or distance. Two instances per call.

#include "session/Draws.h"
#include "motifs/Conventions.h"
#include "motifs/Motifs.h"
#include "motifs/ScatterAndShading.h"
#include "raster/Thickened.h"
#include "platform/SineCosine.h"

namespace lumora {

using namespace motif;

// Kind 12: 210 rays of 100 to 149 units around one anchor, each three
// segments thick, the colour walking 63 rows down the strip in one turn.
void motifStarburst(Session& s) {
  for (s.nn = 1; s.nn <= 2; s.nn += 1) {
    // Start row, then the anchor.
    const double k = startRow(s);
    drawAnchor(s);

    // One turn in steps of 0.03, accumulated in double: 210 rays, the last at
    // about 6.27 (the sum overshoots 6.3 where an exact count would not).
    for (double fi : countedLoopOn(s.fi, 0, 6.3, 0.03)) {
      s.r = rndInt(s, 50, 100);
      s.barva = sample(s, k + 10 * fi);
      const auto [sine, cosine] = sineAndCosineOf(fi);
      const double p = s.r * sine, q = s.r * cosine;
      drawThickened([&](double dx, double dy) { segment(s, s.i, s.j, s.i + p + dx, s.j + q + dy, s.barva); });
    }
  }
}

// Kind 13: 2 x rr solid squares scattered around an anchor, side and colour
// growing with the distance. The side of the last square stays in d, where
// the deformation later reads it as its offset mode.
void motifSquareCluster(Session& s) {
  setFillStyle(s, FillStyle::Solid);
  for (s.nn = 1; s.nn <= 2; s.nn += 1) {
    // Cloud radius 70 to 109, the anchor, the start row.
    s.rr = rndInt(s, 40, 70);
    drawAnchor(s);
    const double k = startRow(s);

    // The squares, each with its top-left corner at the scattered point.
    const int squares = static_cast<int>(2 * s.rr);
    for (int m = 1; m <= squares; ++m) {
      const Offset o = polarScatter(s);
      s.barva = sample(s, k + s.r);
      setFillColour(s, s.barva);
      s.d = floorToInt(s.r / 3 + 5);
      box(s, s.i + o.p, s.j + o.q, s.i + o.p + s.d, s.j + o.q + s.d, s.barva);
    }
  }
}

namespace {

// The shape of kind 14's marks (nacin).
constexpr double kVerticalDashes = 1;
constexpr double kHorizontalDashes = 2;
constexpr double kCrosses = 3;

// One mark of kind 14 at the scattered point, half-length r; a cross draws
// its vertical stroke first.
void drawDash(Session& s, const Offset& o) {
  const double x = s.i + o.p, y = s.j + o.q;
  const bool vertical = s.nacin == kVerticalDashes || s.nacin == kCrosses;
  const bool horizontal = s.nacin == kHorizontalDashes || s.nacin == kCrosses;
  if (vertical) segment(s, x, y - s.r, x, y + s.r, s.barva);
  if (horizontal) segment(s, x - s.r, y, x + s.r, y, s.barva);
}

}  // namespace

// Kind 14: 10 x rr marks scattered around an anchor, all vertical dashes, all
// horizontal dashes or all crosses; outer marks are longer.
void motifDashCluster(Session& s) {
  for (s.nn = 1; s.nn <= 2; s.nn += 1) {
    // Cloud radius 50 to 89, the anchor, the start row.
    s.rr = rndInt(s, 40, 50);
    drawAnchor(s);
    const double k = startRow(s);

    // The shape of every mark: vertical dashes, horizontal dashes or crosses.
    s.nacin = rndInt(s, 3, 1);

    // The marks; each draws only its distance and direction.
    const int marks = static_cast<int>(10 * s.rr);
    for (int m = 1; m <= marks; ++m) {
      const Offset o = polarScatter(s);
      s.barva = sample(s, k + s.r);
      drawDash(s, o);
    }
  }
}

}  // namespace lumora
