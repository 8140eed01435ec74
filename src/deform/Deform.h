// The deformation: two passes that move every pixel by three slowly turning
// arms, the first from workCanvas into itself, the second onto resultCanvas.
#pragma once

#include "session/Session.h"

namespace lumora {

// Draws the arms (12 draws), then runs the two passes.
void deformPicture(Session& s);

// The first pass: copyCanvas takes a snapshot of workCanvas, which is then
// remapped from it column by column, with a "#" on the window every 30 columns.
void deformColumns(Session& s);

// The second pass: copyCanvas takes a snapshot of workCanvas, which is remapped
// from it row by row onto resultCanvas.
void deformRows(Session& s);

// One pixel (i, j) of the pass cikel: turn the arms, find the source point by
// the deformation mode f and the offset mode d, fold it into the canvas, copy
// its colour. Draws six times in mode 3, never otherwise.
void remapPixel(Session& s);

// d1, d2, d3: the floored distances of (i, j) from the three centres.
void centreDistances(Session& s);

}  // namespace lumora
