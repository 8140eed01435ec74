// Ring and circle motifs: hollow circles and ellipses, every outline drawn
// three times (at its centre, one unit right, one unit down) so that it is
// about two units thick. Kind 3 (ringed ellipse) and kind 6 (circle clusters).
// Both leave the fill style of Picture1 transparent.
#include "session/Draws.h"
#include "motifs/Conventions.h"
#include "motifs/Motifs.h"

namespace lumora {

using namespace motif;

namespace {

// A two-unit outline around (x, y) in barva.
void thickOutline(Session& s, double x, double y, double radius, double aspect = 1.0) {
  circle(s, x, y, radius, s.barva, aspect);
  circle(s, x + 1, y, radius, s.barva, aspect);
  circle(s, x, y + 1, radius, s.barva, aspect);
}

}  // namespace

// Kind 3: rings of every whole radius from 0 to r with one aspect, from the
// centre outwards, three tenths of a strip row apart: a filled-looking
// ellipse with concentric colour bands. The only generator that lets window
// events run. 5 draws.
void motifRingedEllipse(Session& s) {
  // 1. Outlines only.
  setFillStyle(s, FillStyle::Transparent);

  // 2. Outer radius, 80 to 179.
  s.r = rndInt(s, 100, 80);

  // 3. Aspect (vertical over horizontal), 0.5 up to 1.5, not floored.
  s.el = static_cast<double>(Rnd(s)) + 0.5;

  // 4-5. Centre.
  drawAnchor(s);

  // 6. Pending window events.
  doEvents(s);

  // 7. Start row.
  double k = startRow(s);

  // 8. The rings.
  for (double c : countedLoop(0, s.r, 1)) {
    walkPalette(s, k, 0.3);
    thickOutline(s, s.i, s.j, c, s.el);
  }
}

// Kind 6: two clusters of 100 circles of radius 50 to 89 whose centres
// scatter up to 20 units around the anchor, three tenths of a strip row
// apart. 303 draws per cluster.
void motifCircleCluster(Session& s) {
  // 1. Outlines only.
  setFillStyle(s, FillStyle::Transparent);

  // 2. Two clusters: anchor, start row, the circles.
  for (s.nn = 1; s.nn <= 2; s.nn += 1) {
    drawAnchor(s);
    double k = startRow(s);
    for (int m = 1; m <= 100; ++m) {
      s.r = rndInt(s, 40, 50);              // radius 50..89
      const double p = rndInt(s, 41, -20);  // centre offset -20..20 across
      const double q = rndInt(s, 41, -20);  // and down
      walkPalette(s, k, 0.3);
      thickOutline(s, s.i + p, s.j + q, s.r);
    }
  }
}

}  // namespace lumora
