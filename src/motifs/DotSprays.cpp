// Dot spray motifs: many small filled dots at a random distance in some
// direction from an anchor. Kind 5 (dot sweeps along a turning direction)
// and kind 9 (dotted balls coloured by distance). Both leave the fill style
// of workCanvas solid and its fill colour at the last dot's colour.

#include "session/Draws.h"
#include "motifs/Conventions.h"
#include "motifs/Motifs.h"
#include "platform/SineCosine.h"

namespace lumora {

using namespace motif;

// Kind 5: two sweeps of 800 dots of radius 8. The direction turns 0.006
// radians per dot (4.8 radians in all), the distance is drawn afresh for
// every dot (30 to 179), the colour moves three tenths of a strip row per
// dot. 804 draws per sweep.
void motifDotSweep(Session& s) {
  // Filled dots.
  setFillStyle(s, FillStyle::Solid);

  // Two sweeps: start direction, anchor, start row, the dots.
  for (s.nn = 1; s.nn <= 2; s.nn += 1) {
    s.fi = randomDirection(s);
    drawAnchor(s);
    double k = startRow(s);
    for (int m = 1; m <= 800; ++m) {
      s.r = rndInt(s, 150, 30);  // distance 30..179
      s.fi = s.fi + 0.006;       // the direction turns
      const auto [sine, cosine] = sineAndCosineOf(s.fi);
      const double u = s.r * cosine;
      const double v = s.r * sine;
      walkPalette(s, k, 0.3);
      setFillColour(s, s.barva);
      circle(s, s.i + u, s.j + v, 8, s.barva);
    }
  }
}

// Kind 9: two balls of radius rr (50 to 89), each covered by 20 x rr dots of
// radius 3 at a random distance (whole units 1 to rr, so they crowd towards
// the centre) and direction. A dot takes the strip row at the start row plus
// its distance: concentric colour bands, no walk and no clamp (the row stays
// below 590). 4 + 40 x rr draws per ball.
void motifDottedBall(Session& s) {
  // Filled dots.
  setFillStyle(s, FillStyle::Solid);

  // Two balls: radius, centre, start row, the dots.
  for (s.nn = 1; s.nn <= 2; s.nn += 1) {
    s.rr = rndInt(s, 40, 50);
    drawAnchor(s);
    const double k = startRow(s);
    const double dots = 20 * s.rr;  // the bound is taken once
    for (double m = 1; m <= dots; m += 1) {
      s.r = rndIntSingle(s, s.rr, 1);             // distance 1..rr, single precision
      s.fi = randomDirection(s);
      // The horizontal offset takes the sine and the vertical one the cosine.
      const auto [sine, cosine] = sineAndCosineOf(s.fi);
      const double u = s.r * sine;
      const double v = s.r * cosine;
      s.barva = sample(s, k + s.r);
      setFillColour(s, s.barva);
      circle(s, s.i + u, s.j + v, 3, s.barva);
    }
  }
}

}  // namespace lumora
