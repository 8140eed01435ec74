// Ring and circle motifs: hollow circles and ellipses, every outline drawn
// three times (at its centre, one unit right, one unit down) so that it is
// about two units thick. Kind 3 (ringed ellipse) and kind 6 (circle clusters).
// Both leave the fill style of workCanvas transparent.
#include "session/Draws.h"
#include "motifs/Conventions.h"
#include "motifs/Motifs.h"
#include "raster/Thickened.h"

namespace lumora {

using namespace motif;

// Kind 3: rings of every whole radius from 0 to r with one aspect, from the
// centre outwards, three tenths of a strip row apart: a filled-looking
// ellipse with concentric colour bands. The only generator that lets window
// events run. 5 draws.
void motifRingedEllipse(Session& s) {
  // Outlines only.
  setFillStyle(s, FillStyle::Transparent);

  // Outer radius, 80 to 179.
  s.r = rndInt(s, 100, 80);

  // Aspect (vertical over horizontal), 0.5 up to 1.5, not floored.
  s.el = static_cast<double>(Rnd(s)) + 0.5;

  // Centre.
  drawAnchor(s);

  // Pending window events.
  doEvents(s);

  // Start row.
  double k = startRow(s);

  // The rings, each two units thick.
  for (double c : countedLoop(0, s.r, 1)) {
    walkPalette(s, k, 0.3);
    drawThickened([&](double dx, double dy) { circle(s, s.i + dx, s.j + dy, c, s.barva, s.el); });
  }
}

// Kind 6: two clusters of 100 circles of radius 50 to 89 whose centres
// scatter up to 20 units around the anchor, three tenths of a strip row
// apart. 303 draws per cluster.
void motifCircleCluster(Session& s) {
  // Outlines only.
  setFillStyle(s, FillStyle::Transparent);

  // Two clusters: anchor, start row, the circles, each two units thick.
  for (s.nn = 1; s.nn <= 2; s.nn += 1) {
    drawAnchor(s);
    double k = startRow(s);
    for (int m = 1; m <= 100; ++m) {
      s.r = rndInt(s, 40, 50);              // radius 50..89
      const double p = rndInt(s, 41, -20);  // centre offset -20..20 across
      const double q = rndInt(s, 41, -20);  // and down
      walkPalette(s, k, 0.3);
      drawThickened([&](double dx, double dy) { circle(s, s.i + p + dx, s.j + q + dy, s.r, s.barva); });
    }
  }
}

}  // namespace lumora
