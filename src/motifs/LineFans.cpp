// Line fan motifs: fans of segments that share one end. Kind 2 (ray fans
// turning through 4.5 radians) and kind 4 (two triangles filled by fans).

#include "motifs/Conventions.h"
#include "motifs/Motifs.h"
#include "platform/SineCosine.h"

namespace lumora {

using namespace motif;

// Kind 2: two fans of 900 rays. The rays start up to 5 units around the
// anchor and end 80 to 179 units from it; the direction turns 0.005 radians
// and the colour a fifth of a strip row per ray. 2704 draws per fan.
void motifRayFan(Session& s) {
  // Two fans.
  for (s.nn = 1; s.nn <= 2; s.nn += 1) {
    // Start direction.
    s.fi = randomDirection(s);

    // Anchor and start row.
    drawAnchor(s);
    double k = startRow(s);

    // The rays, each with its own length and start offset.
    for (int m = 1; m <= 900; ++m) {
      s.r = rndInt(s, 100, 80);            // length 80..179
      const double p = rndInt(s, 11, -5);  // start offset -5..5 across
      const double q = rndInt(s, 11, -5);  // and down
      s.fi = s.fi + 0.005;                 // the direction turns
      const auto [sine, cosine] = sineAndCosineOf(s.fi);
      const double u = s.r * cosine;
      const double v = s.r * sine;
      walkPalette(s, k, 0.2);
      segment(s, s.i + p, s.j + q, s.i + u, s.j + v, s.barva);
    }
  }
}

namespace {

// One segment from the apex (p, q) to every unit step of the base line from
// (i, j) to (i + r, j), left to right, three tenths of a strip row apart.
void fillFanTriangle(Session& s, double p, double q, double k) {
  for (double c : countedLoop(s.i, s.i + s.r, 1)) {
    walkPalette(s, k, 0.3);
    segment(s, p, q, c, s.j, s.barva);
  }
}

}  // namespace

// Kind 4: two triangles on a horizontal base 300 to 449 units long, the
// first with its apex below the base, the second above it. 8 draws.
void motifFanTriangles(Session& s) {
  // Base length, anchor and start row of the first triangle.
  s.r = rndInt(s, 150, 300);
  drawAnchor(s);
  double k = startRow(s);

  // Apex below the base, on whole units (the half length is floored).
  double p = s.i + floorToInt(s.r / 2);
  double q = s.j + floorToInt(s.r / 2);

  // The fan.
  fillFanTriangle(s, p, q, k);

  // Base length, anchor and start row of the second triangle.
  s.r = rndInt(s, 150, 300);
  drawAnchor(s);
  k = startRow(s);

  // Apex above the base, exactly over its middle (not floored).
  p = s.i + s.r / 2;
  q = s.j - s.r / 2;

  // The fan.
  fillFanTriangle(s, p, q, k);
}

}  // namespace lumora
