// Colour: the preset palettes, the palette strip every colour of a picture is
// sampled from, and the splitting of a packed colour into its components.
#pragma once

#include "session/Session.h"

namespace lumora {

// Fills presetPalettes with the 26 palettes of 10 colours (start-up).
void loadPresetPalettes(Session& s);

// Paints the 100 shaded discs of a new palette strip on Picture3 (401 draws).
void generatePalette(Session& s);

// One disc of the strip: rings 0 to rr around (i, j) with aspect el, starting
// from the channels re, gr, bl and changing them by kn per ring.
void paintStripDisc(Session& s);

// The colour of the strip at column 10, row k; -1 for a row off the strip.
Colour sampleStripColour(Session& s, float k);

// Takes barvap apart into re1, gr1 and bl1 (each at least 0); leaves barvap less its red.
void splitColour(Session& s);

}  // namespace lumora
