// Kinds 15 to 17: long chains of small elements. A Lissajous trail of dots,
// thirty random walks of dots, and a band of strokes with ragged ends. Two
// instances per call; none of them lets window events run.

#include "session/Draws.h"
#include "motifs/Conventions.h"
#include "motifs/Motifs.h"
#include "motifs/ScatterAndShading.h"
#include "platform/SineCosine.h"

namespace lumora {

using namespace motif;

// Kind 15: solid dots of radius 3 along (r sin(fii fi), r cos(fij fi)) around
// the anchor, r growing by 0.03 per dot, so the figure spirals outwards to a
// size of 45 to 75. The dot loop draws nothing from the random sequence.
void motifLissajousTrail(Session& s) {
  setFillStyle(s, FillStyle::Solid);
  for (s.nn = 1; s.nn <= 2; s.nn += 1) {
    // The trail starts at the anchor.
    s.r = 0;

    // End angle 30 to 50, not floored and formed in single precision.
    s.fi1 = Rnd(s) * 20.0f + 30.0f;

    // Start row, anchor, the two frequencies 1 to 5.
    const double k = startRow(s);
    drawAnchor(s);
    s.fii = rndInt(s, 5, 1);
    s.fij = rndInt(s, 5, 1);

    // About 50 x fi1 + 1 dots, the colour moving 0.4 rows per unit of r.
    for (double fi : countedLoopOn(s.fi, 0, s.fi1, 0.02)) {
      s.r = s.r + 0.03;
      s.barva = sample(s, k + 0.4 * s.r);
      const double p = s.r * sineOf(s.fii * fi), q = s.r * cosineOf(s.fij * fi);
      setFillColour(s, s.barva);
      circle(s, s.i + p, s.j + q, 3, s.barva);
    }
  }
}

namespace {

// Where kind 16's walkers start (nacin).
constexpr double kStartsAlongRow = 1;     // 5 units apart to the right of the anchor
constexpr double kStartsAlongColumn = 2;  // 5 units apart below the anchor

// Which way kind 17's strokes lie (nacin).
constexpr double kVerticalStrokes = 1;    // side by side, the band advancing to the right
constexpr double kHorizontalStrokes = 2;  // one under another, the band advancing down

// One walker of kind 16: 1000 steps of -1, 0 or 1 across and down, a solid
// dot of radius 2 after every step. It moves before its first dot and is
// never turned back at an edge.
void walk(Session& s) {
  for (int m = 1; m <= 1000; ++m) {
    const double p = rndInt(s, 3, -1);
    const double q = rndInt(s, 3, -1);
    s.i = s.i + p;
    s.j = s.j + q;
    setFillColour(s, s.barva);
    circle(s, s.i, s.j, 2, s.barva);
  }
}

}  // namespace

// Kind 16: thirty random walkers starting 5 units apart along a row or a
// column, each in the next colour of the strip.
void motifRandomWalks(Session& s) {
  setFillStyle(s, FillStyle::Solid);
  for (s.nn = 1; s.nn <= 2; s.nn += 1) {
    // The starts lie along a row or along a column.
    s.nacin = rndInt(s, 2, 1);

    // The anchor of the starts, then the start row.
    s.i0 = rndIntSingle(s, s.sir, 1);
    s.j0 = rndIntSingle(s, s.vis, 1);
    double k = startRow(s);

    // The walkers, one strip row further each.
    for (s.kk = 1; s.kk <= 30; s.kk += 1) {
      s.i = s.nacin == kStartsAlongRow ? s.i0 + 5 * s.kk : s.i0;
      s.j = s.nacin == kStartsAlongColumn ? s.j0 + 5 * s.kk : s.j0;
      k = k + 1;
      s.barva = sample(s, k);
      walk(s);
    }
  }
}

// Kind 17: a band of 200 one-unit strokes side by side, each reaching 30 to
// 59 units to either side of the middle line, the colour stepping 0.7 rows
// per stroke.
void motifRaggedBand(Session& s) {
  for (s.nn = 1; s.nn <= 2; s.nn += 1) {
    // Vertical strokes advancing right, or horizontal strokes advancing down.
    s.nacin = rndInt(s, 2, 1);

    // The anchor of the band, then the start row.
    s.i0 = rndIntSingle(s, s.sir, 1);
    s.j0 = rndIntSingle(s, s.vis, 1);
    double k = startRow(s);

    for (int m = 1; m <= 200; ++m) {
      // Next colour, 0.7 rows on, without the clamp (the rows stay below 641).
      k = k + 0.7;
      s.barva = sample(s, k);

      // All four extents are drawn whatever the orientation; each stroke uses two.
      s.di1 = rndInt(s, 30, 30);
      s.di2 = rndInt(s, 30, 30);
      s.dj1 = rndInt(s, 30, 30);
      s.dj2 = rndInt(s, 30, 30);

      // The stroke.
      if (s.nacin == kVerticalStrokes) {
        s.i = s.i0 + m;
        s.j = s.j0;
        segment(s, s.i, s.j - s.dj1, s.i, s.j + s.dj2, s.barva);
      }
      if (s.nacin == kHorizontalStrokes) {
        s.i = s.i0;
        s.j = s.j0 + m;
        segment(s, s.i - s.di1, s.j, s.i + s.di2, s.j, s.barva);
      }
    }
  }
}

}  // namespace lumora
