// Ray disc motifs: 6300 rays around a centre, one per thousandth of a radian,
// coloured by their angle. Kind 10 (colour wheel) and kind 11 (petal rose).
// A ray of length L at angle fi ends at (L sin fi, L cos fi) from the centre:
// the first points straight down and they turn counter-clockwise on screen.
#include <algorithm>

#include "session/Draws.h"
#include "motifs/Conventions.h"
#include "motifs/Motifs.h"
#include "raster/Thickened.h"
#include "platform/SineCosine.h"

namespace lumora {

using namespace motif;

namespace {

constexpr double kTurnEnd = 6.3;      // a little more than a full turn
constexpr double kRayStep = 0.001;    // radians between rays: 6300 rays
constexpr double kRowsPerRadian = 30; // 189 strip rows over the turn

// The colour of the ray at angle fi: the strip row k + 30 fi, not walked and
// not clamped. A start row above 481 runs the end of the turn past the
// strip's last row, where the strip has no colour (-1); those rays take the
// colour of the last row, 670, so that every ray is drawn in a colour.
void sampleRayColour(Session& s, double k) {
  s.barva = sample(s, std::min(k + kRowsPerRadian * s.fi, kLastStripRow));
}

}  // namespace

// Kind 10: two discs of radius 50 to 89 whose colour runs 189 strip rows
// down over the turn, with a seam where the last ray meets the first.
// 8 draws; the radius and start row come before the anchor.
void motifColourWheel(Session& s) {
  // Two discs.
  for (s.nn = 1; s.nn <= 2; s.nn += 1) {
    // Radius and start row.
    s.r = rndInt(s, 40, 50);
    const double k = startRow(s);

    // Centre.
    drawAnchor(s);

    // The rays, fi from 0 to 6.3 by 0.001, their ends thickened so that
    // neighbours leave no gaps.
    for (double fi : countedLoopOn(s.fi, 0, kTurnEnd, kRayStep)) {
      sampleRayColour(s, k);
      const auto [sine, cosine] = sineAndCosineOf(fi);
      const double u = s.r * sine, v = s.r * cosine;
      drawThickened([&](double dx, double dy) { segment(s, s.i, s.j, s.i + u + dx, s.j + v + dy, s.barva); });
    }
  }
}

// Kind 11: two roses of fit petals (2 to 7). A ray is r1 = r (sin(fi fit) + 1)
// + 10 long: petal tips 2 r + 10 from the centre, a core of radius 10.
// 10 draws.
void motifPetalRose(Session& s) {
  // Two roses.
  for (s.nn = 1; s.nn <= 2; s.nn += 1) {
    // Petal scale, 40 to 79.
    s.r = rndInt(s, 40, 40);

    // Petals.
    s.fit = rndInt(s, 6, 2);

    // Start row.
    const double k = startRow(s);

    // Centre.
    drawAnchor(s);

    // The rays, fi from 0 to 6.3 by 0.001, each as long as the rose curve,
    // their ends thickened.
    for (double fi : countedLoopOn(s.fi, 0, kTurnEnd, kRayStep)) {
      sampleRayColour(s, k);
      s.r1 = s.r * (sineOf(fi * s.fit) + 1) + 10;
      const auto [sine, cosine] = sineAndCosineOf(fi);
      const double u = s.r1 * sine, v = s.r1 * cosine;
      drawThickened([&](double dx, double dy) { segment(s, s.i, s.j, s.i + u + dx, s.j + v + dy, s.barva); });
    }
  }
}

}  // namespace lumora
