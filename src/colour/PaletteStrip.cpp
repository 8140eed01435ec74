#include "session/Draws.h"
#include "colour/Colour.h"

namespace lumora {

// Rings of one disc: from the centre outwards, each 2 darker on every channel
// than the one inside it, each drawn three times (at the centre, one to the
// right, one lower) so that no pixel between neighbouring rings stays open.
void paintStripDisc(Session& s) {
  for (s.nn = 0; s.nn <= s.rr; s.nn += 1) {
    s.re = atLeastZero(s.re + s.kn);
    s.gr = atLeastZero(s.gr + s.kn);
    s.bl = atLeastZero(s.bl + s.kn);
    const Colour colour = rgb(s.re, s.gr, s.bl);
    const float radius = static_cast<float>(s.nn), aspect = static_cast<float>(s.el);
    s.Picture3.circle(static_cast<float>(s.i), static_cast<float>(s.j), radius, colour, aspect);
    s.Picture3.circle(static_cast<float>(s.i + 1), static_cast<float>(s.j), radius, colour, aspect);
    s.Picture3.circle(static_cast<float>(s.i), static_cast<float>(s.j + 1), radius, colour, aspect);
  }
}

void generatePalette(Session& s) {
  // 1. One of the 26 preset palettes.
  s.tipp = rndInt(s, 26, 1);

  // 2. A hundred discs down the strip, later ones covering earlier ones.
  for (s.n = 1; s.n <= 100; s.n += 1) {
    doEvents(s);
    const int c = static_cast<int>(rndInt(s, 10, 1));
    const int palette = static_cast<int>(s.tipp);
    s.oz = 40;
    s.re = atLeastZero(s.presetPalettes[palette][c][1] + s.oz);
    s.gr = atLeastZero(s.presetPalettes[palette][c][2] + s.oz);
    s.bl = atLeastZero(s.presetPalettes[palette][c][3] + s.oz);
    s.i = 12;
    s.j = rndInt(s, 655, 10);
    s.rr = rndInt(s, 30, 40);
    s.el = static_cast<double>(Rnd(s)) + 0.5;
    s.kn = -2;
    paintStripDisc(s);
  }
}

Colour sampleStripColour(Session& s, float k) { return s.Picture3.point(10, k); }

}  // namespace lumora
