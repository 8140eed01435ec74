// Colour: the preset palettes, the palette strip every colour of a picture is
// sampled from, the shaded rings of its discs and of the baubles, and the
// splitting of a packed colour into its components.
#pragma once

#include "session/Session.h"

namespace lumora {

// A disc of shaded rings: the ring counter, how far out it goes, and the
// three channels of the ring colour, which change by step before every ring.
// The counter and the channels are session variables; they keep their last
// values.
struct ShadedRings {
  double& radius;     // 0 up to outermost, left one past it
  double outermost;   // radius of the last ring
  double& red;        // channels of the current ring, never below 0
  double& green;
  double& blue;
  double step;        // change of every channel per ring (negative: darker)
};

// Rings of radius 0 to outermost around (x, y), from the centre outwards:
// before each ring every channel changes by step (a channel stops at 0), and
// the ring is drawn thickened in that colour, a channel above 255 counting as
// 255. aspect as for Canvas::circle.
void drawShadedRings(Canvas& canvas, double x, double y, float aspect, const ShadedRings& rings);

// Fills presetPalettes with the 26 palettes of 10 colours (start-up).
void loadPresetPalettes(Session& s);

// Paints the 100 shaded discs of a new palette strip on paletteStrip (401 draws).
void generatePalette(Session& s);

// One disc of the strip: shaded rings 0 to rr around (i, j) with aspect el,
// starting from the channels re, gr, bl and changing them by kn per ring.
void paintStripDisc(Session& s);

// The colour of the strip at column 10, row k; -1 for a row off the strip.
Colour sampleStripColour(Session& s, float k);

// Takes barvap apart into re1, gr1 and bl1 (each at least 0); leaves barvap less its red.
void splitColour(Session& s);

}  // namespace lumora
