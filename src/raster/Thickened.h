// Thickening by repetition: a one-pixel shape drawn at its place, again one
// unit to the right and again one unit down, so that rings or rays drawn side
// by side leave no pixel open between them. The palette strip, the baubles and
// several motifs draw this way.
#pragma once

namespace lumora {

// drawAt(dx, dy) draws the shape moved by (dx, dy): first by (0, 0), then by
// (1, 0), then by (0, down). down is 1, or -1 where the third copy goes one
// unit up instead. The caller adds the move to its own coordinates before it
// narrows them to single precision.
template <typename DrawAt>
void drawThickened(DrawAt&& drawAt, double down = 1) {
  drawAt(0.0, 0.0);
  drawAt(1.0, 0.0);
  drawAt(0.0, down);
}

}  // namespace lumora
