// Kinds 18, 19 and 23: rods, balls and ring tubes that look solid because one
// sampled colour is shaded step by step (re1, gr1, bl1) instead of walking
// the strip. Two instances per call; barva is left alone.
#include "session/Draws.h"
#include "motifs/Conventions.h"
#include "motifs/Motifs.h"
#include "motifs/ScatterAndShading.h"

namespace lumora {

using namespace motif;

namespace {

// Kind 18's rods stand upright where nacin is this, and lie flat where it is 2.
constexpr double kVerticalRod = 1;

// Which way kind 23's tube runs (nacin).
constexpr double kTubeRight = 1;
constexpr double kTubeDown = 2;
constexpr double kTubeDiagonal = 3;  // down and to the right

// One rod of kind 18 centred on the scattered point, 2 r long: the axis line
// (drawn twice) 8 darker than the sample, then the line pairs at 1 to 10
// units from it, each pair another 8 darker.
void drawShadedRod(Session& s, const Offset& o) {
  const double x = s.i + o.p, y = s.j + o.q;
  for (s.kk = 0; s.kk <= 10; s.kk += 1) {
    darken(s, 8);
    const Colour c = shade(s);
    if (s.nacin == kVerticalRod) {
      segment(s, x + s.kk, y - s.r, x + s.kk, y + s.r, c);
      segment(s, x - s.kk, y - s.r, x - s.kk, y + s.r, c);
    } else {
      segment(s, x - s.r, y + s.kk, x + s.r, y + s.kk, c);
      segment(s, x - s.r, y - s.kk, x + s.r, y - s.kk, c);
    }
  }
}

// One ball of kind 19: solid discs from radius r1 down to 0 around the
// scattered point, each 4 lighter than the one under it.
void drawShadedBall(Session& s, const Offset& o) {
  for (s.kk = s.r1; s.kk >= 0; s.kk -= 1) {
    lighten(s, 4);
    const Colour c = shade(s);
    setFillColour(s, c);
    circle(s, s.i + o.p, s.j + o.q, s.kk, c);
  }
}

}  // namespace

// Kind 18: 20 vertical or horizontal rods around an anchor, 21 units thick,
// lit along their axis and darkening towards both edges.
void motifShadedRods(Session& s) {
  for (s.nn = 1; s.nn <= 2; s.nn += 1) {
    // Scatter radius 50 to 89, the start row, the anchor.
    s.rr = rndInt(s, 40, 50);
    const double k = startRow(s);
    drawAnchor(s);

    for (int m = 1; m <= 20; ++m) {
      // A vertical rod or a horizontal one.
      s.nacin = rndInt(s, 2, 1);

      // Where the rod lies, and its colour from the distance.
      const Offset o = polarScatter(s);
      splitSample(s, k + s.r);

      drawShadedRod(s, o);
    }
  }
}

// Kind 19: 10 balls of one radius r1 around an anchor, built from stacked
// discs that brighten towards the centre.
void motifShadedBalls(Session& s) {
  setFillStyle(s, FillStyle::Solid);
  for (s.nn = 1; s.nn <= 2; s.nn += 1) {
    // Ball radius 30 to 49, scatter radius 80 to 139, start row, anchor.
    s.r1 = rndInt(s, 20, 30);
    s.rr = rndInt(s, 60, 80);
    const double k = startRow(s);
    drawAnchor(s);

    for (int m = 1; m <= 10; ++m) {
      // A draw whose value nothing uses; it still takes its place in the sequence.
      s.nacin = rndInt(s, 2, 1);

      // Where the ball lies; its colour from the distance, 50 darker to start.
      const Offset o = polarScatter(s);
      splitSample(s, k + s.r);
      darken(s, 50);

      drawShadedBall(s, o);
    }
  }
}

// Kind 23: a tube of 50 ring pairs whose centres step 2 units right, down or
// diagonally, starting 68 lighter than the sample and 2 darker per pair.
void motifRingTubes(Session& s) {
  setFillStyle(s, FillStyle::Transparent);
  for (s.nn = 1; s.nn <= 2; s.nn += 1) {
    // The tube runs right, down, or diagonally down and right.
    s.nacin = rndInt(s, 3, 1);

    // Start row, anchor, and the tube's colour 70 lighter than the sample.
    const double k = startRow(s);
    drawAnchor(s);
    splitSample(s, k);
    lighten(s, 70);

    for (int m = 1; m <= 50; ++m) {
      // Ring radius 40 to 79; the pair 2 darker than the one before.
      s.r1 = rndInt(s, 40, 40);
      darken(s, 2);

      // The pair's centre along the tube.
      const bool right = s.nacin == kTubeRight || s.nacin == kTubeDiagonal;
      const bool down = s.nacin == kTubeDown || s.nacin == kTubeDiagonal;
      const double cx = right ? s.i + 2 * m : s.i;
      const double cy = down ? s.j + 2 * m : s.j;

      // Two outlines one unit apart.
      circle(s, cx, cy, s.r1, shade(s));
      circle(s, cx, cy, s.r1 + 1, shade(s));
    }
  }
}

}  // namespace lumora
