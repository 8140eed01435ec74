#include "session/Draws.h"
#include "colour/Colour.h"

namespace lumora {

// Rings of one disc: from the centre outwards, each 2 darker on every channel
// than the one inside it.
void paintStripDisc(Session& s) {
  drawShadedRings(s.paletteStrip, s.i, s.j, static_cast<float>(s.el),
                  {.radius = s.nn, .outermost = s.rr, .red = s.re, .green = s.gr, .blue = s.bl, .step = s.kn});
}

void generatePalette(Session& s) {
  // One of the 26 preset palettes.
  s.tipp = rndInt(s, 26, 1);

  // A hundred discs down the strip, later ones covering earlier ones.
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

Colour sampleStripColour(Session& s, float k) { return s.paletteStrip.pixelAt(10, k); }

}  // namespace lumora
