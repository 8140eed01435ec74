// The lines of a pass remapped in sweeps: the pixels of a line go through the
// rule of RemapRule.h in runs, each step over a whole run before the next
// (the arms' sines and cosines, the lengths, the source pixels several at a
// time, the colours), every double as the one-pixel steps make it.
#pragma once

#include <vector>

#include "deform/Remap.h"

namespace lumora::deform {

// One line of a pass: a column (the first pass) or a row (the second) of
// positions 0, 1, ... along it.
struct LineLayout {
  bool columns;                 // lines are columns: the line is i, the position j
  std::vector<int> linePx;      // pixel column (or row) of each line
  std::vector<int> positionPx;  // pixel row (or column) of each position
  int pixelsAlong;              // pixels of the canvas along a line
};

// Remaps every position of the line in order, starting from v and leaving it
// as the last pixel leaves it; each pixel's colour goes to out[pixel along
// the line], the last one written to a pixel winning.
void remapLine(const PassInputs& in, const LineLayout& layout, int line, double drgb, PixelVariables& v, Colour* out);

}  // namespace lumora::deform
