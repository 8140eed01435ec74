// The remapping of pixels as the passes run it: the session's values a pass
// reads, gathered once, and the variables remapPixel writes, carried in
// locals from one pixel to the next and left in the session line by line.
#pragma once

#include <vector>

#include "raster/Canvas.h"
#include "platform/Random.h"
#include "session/Session.h"

namespace lumora::deform {

// What a pass reads of the session; nothing changes it while the pass runs.
struct PassInputs {
  double cikel;                         // 1: write the work canvas; 2: the result canvas
  double f, d;                          // deformation mode and offset mode
  double r1, r2, r3;                    // base arm lengths
  double dfi1, dfi2, dfi3;              // angle increments per pixel
  double bb1, bb2, bb3, bb4, bb5, bb6, bb7;
  double i1, j1, i2, j2, i3, j3;        // the three centres
  double sir, vis;                      // the canvas in units
  const Canvas* snapshot;               // copyCanvas
};
PassInputs passInputsOf(const Session& s);

// The session variables remapPixel reads and writes, as they stand after a pixel.
struct PixelVariables {
  double i, j;                          // the pixel
  double fi1, fi2, fi3;                 // arm angles
  Random rnd;                           // mode 3 draws from it
  double d1, d2, d3;                    // distances from the centres (modes 12 and 13 write them)
  double di1, dj1, di2, dj2;            // arms 1 and 2
  double id, jd;                        // the source point
  double barva, barvap, re1, gr1, bl1;  // the colour read there, split
  double re3, gr3, bl3;                 // the components written in the second pass
};
PixelVariables pixelVariablesOf(const Session& s);
void leaveInSession(Session& s, const PixelVariables& v);

// The pixel (i, j) in the bitmaps of workCanvas, copyCanvas and resultCanvas, which
// map units onto pixels alike.
struct PixelSpot {
  int x, y;
};

// What step 9 writes for the pixel just remapped; kNoColour: nothing (the
// first pass keeps a pixel whose source lay off the canvas).
Colour colourWritten(const PassInputs& in, const PixelVariables& v);

// Draws from the generator per pixel: six in mode 3, none in the others.
int drawsPerPixel(const PassInputs& in);

// centreDistances: d1, d2, d3 for the pixel (v.i, v.j).
void centreDistancesOf(const PassInputs& in, PixelVariables& v);

// Steps 1 to 8 for the pixel (v.i, v.j) found at `at`, in the mode in.f.
void remapPixelSteps(const PassInputs& in, PixelVariables& v, PixelSpot at, double drgb);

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
