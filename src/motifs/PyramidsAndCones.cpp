// Kinds 20 to 22: solids seen from straight above, ten of one size around an
// anchor per instance, shaded by stepping one sampled colour (re1, gr1, bl1):
// stepped pyramids, ray pyramids and cones. Two instances per call; barva is
// left alone.

#include "session/Draws.h"
#include "motifs/Conventions.h"
#include "motifs/Motifs.h"
#include "motifs/ScatterAndShading.h"
#include "raster/Thickened.h"
#include "platform/SineCosine.h"

namespace lumora {

using namespace motif;

namespace {

// Placement, the same in all three kinds: size r1 of the ten solids (40 to
// 69), scatter radius rr (80 to 139), the start row, the anchor. Five draws.
double placeSolids(Session& s) {
  s.r1 = rndInt(s, 30, 40);
  s.rr = rndInt(s, 60, 80);
  const double k = startRow(s);
  drawAnchor(s);
  return k;
}

// One pyramid of kind 20: r1 + 1 square outlines around the scattered point,
// half-side 0 (a point, the lightest) up to r1, each 3 darker.
void drawSquarePyramid(Session& s, const Offset& o) {
  const double x = s.i + o.p, y = s.j + o.q;
  for (s.kk = s.r1; s.kk >= 0; s.kk -= 1) {
    s.r3 = s.r1 - s.kk;
    darken(s, 3);
    box(s, x + s.r3, y + s.r3, x - s.r3, y - s.r3, shade(s));
  }
}

// One pyramid of kind 21 with its apex at (x, y): a fan of segments to every
// unit step of each side of the base, clockwise from the top side; the top
// and right fans brighten by 0.7 per segment, the bottom and left darken.
// The apex is fractional, so each loop starts at a fractional value, takes
// its bounds once and adds its unit steps in double.
void drawRayPyramid(Session& s) {
  const double x = s.x, y = s.y, half = s.r1;

  // Top side, left to right.
  for (double c : countedLoopOn(s.kk, x - half, x + half, 1)) {
    lighten(s, 0.7);
    segment(s, x, y, c, y - half, shade(s));
  }

  // Right side, top to bottom.
  for (double c : countedLoopOn(s.kk, y - half, y + half, 1)) {
    lighten(s, 0.7);
    segment(s, x, y, x + half, c, shade(s));
  }

  // Bottom side, right to left.
  for (double c : countedLoopOn(s.kk, x + half, x - half, -1)) {
    darken(s, 0.7);
    segment(s, x, y, c, y + half, shade(s));
  }

  // Left side, bottom to top.
  for (double c : countedLoopOn(s.kk, y + half, y - half, -1)) {
    darken(s, 0.7);
    segment(s, x, y, x - half, c, shade(s));
  }
}

// The extent of the cone's ray at angle fi1 out to the base circle.
void aimConeRay(Session& s, double fi1) {
  const auto [sine, cosine] = sineAndCosineOf(fi1);
  s.di1 = s.r1 * sine;
  s.dj1 = s.r1 * cosine;
}

// One cone of kind 22: 393 rays over the right half (from the bottom through
// the right to the top), each 0.3 darker, then 395 over the left half, each
// 0.3 lighter. A ray's end is thickened to the right and upwards. The angle
// accumulates its step in double.
void drawCone(Session& s, const Offset& o) {
  const double apexX = s.i + o.p, apexY = s.j + o.q;
  auto ray = [&](double dx, double dy) {
    segment(s, apexX, apexY, apexX + s.di1 + dx, apexY + s.dj1 + dy, shade(s));
  };
  constexpr double kUp = -1;
  for (double fi1 : countedLoopOn(s.fi1, 0, 3.14, 0.008)) {
    aimConeRay(s, fi1);
    darken(s, 0.3);
    drawThickened(ray, kUp);
  }
  for (double fi1 : countedLoopOn(s.fi1, 3.14, 6.3, 0.008)) {
    aimConeRay(s, fi1);
    lighten(s, 0.3);
    drawThickened(ray, kUp);
  }
}

}  // namespace

// Kind 20: ten stepped pyramids of nested square outlines with a bright apex.
void motifSquarePyramids(Session& s) {
  setFillStyle(s, FillStyle::Transparent);
  for (s.nn = 1; s.nn <= 2; s.nn += 1) {
    const double k = placeSolids(s);
    for (int m = 1; m <= 10; ++m) {
      // A draw whose value nothing uses; it comes before the scatter.
      s.nacin = rndInt(s, 2, 1);

      // Where the pyramid lies; its colour from the distance, 70 lighter.
      const Offset o = polarScatter(s);
      splitSample(s, k + s.r);
      lighten(s, 70);

      drawSquarePyramid(s, o);
    }
  }
}

// Kind 21: ten pyramids drawn as rays from the apex to the border of the
// square base, lit from the lower right.
void motifRayPyramids(Session& s) {
  for (s.nn = 1; s.nn <= 2; s.nn += 1) {
    const double k = placeSolids(s);
    for (int m = 1; m <= 10; ++m) {
      // Where the pyramid lies (no further draw); its colour, 50 darker.
      const Offset o = polarScatter(s);
      splitSample(s, k + s.r);
      darken(s, 50);

      // The apex, then the four fans.
      s.x = s.i + o.p;
      s.y = s.j + o.q;
      drawRayPyramid(s);
    }
  }
}

// Kind 22: ten cones drawn as fans of rays from the apex to the base circle,
// lightest at the bottom and darkest at the top.
void motifCones(Session& s) {
  for (s.nn = 1; s.nn <= 2; s.nn += 1) {
    const double k = placeSolids(s);
    for (int m = 1; m <= 10; ++m) {
      // Where the cone lies (no further draw); its colour, 70 lighter.
      const Offset o = polarScatter(s);
      splitSample(s, k + s.r);
      lighten(s, 70);

      drawCone(s, o);
    }
  }
}

}  // namespace lumora
