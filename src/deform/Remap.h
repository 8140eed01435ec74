// The remapping of one pixel as the passes run it: the session's values a
// pass reads, gathered once, and the variables remapPixel writes, carried in
// locals from one pixel to the next and left in the session line by line.
#pragma once

#include <algorithm>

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

// RGB(Int(re3), Int(gr3), Int(bl3)) for components of 0 or more: there Int
// is the truncation, and a whole number needs no further rounding before the
// cap at 255. The general rule's floors and roundings would cost more than
// the rest of the write.
inline Colour packComponents(double red, double green, double blue) {
  auto component = [](double v) { return std::min(static_cast<Colour>(v), Colour{255}); };
  return component(red) + 256 * component(green) + 65536 * component(blue);
}

// The colour the pass writes for the pixel just remapped. The first pass
// writes the colour read into the work canvas; where the source lay off the
// canvas that is kNoColour, and the pixel keeps its colour. The second
// (linepix = 1) writes the components onto the result canvas, black for
// such a source. Inline: a call per pixel would cost more than the choice.
inline Colour colourWritten(const PassInputs& in, const PixelVariables& v) {
  if (in.cikel == 1) return static_cast<Colour>(v.barva);
  if (in.cikel == 2) return packComponents(v.re3, v.gr3, v.bl3);
  return kNoColour;
}

// Draws from the generator per pixel: six in mode 3, none in the others.
int drawsPerPixel(const PassInputs& in);

// centreDistances: d1, d2, d3 for the pixel (v.i, v.j).
void centreDistancesOf(const PassInputs& in, PixelVariables& v);

// Remaps the pixel (v.i, v.j) found at `at` but for the write, in the mode
// in.f: turns the arms, finds the source point and reads the snapshot's
// colour there into v (barva, its components, and re3, gr3, bl3 lifted by
// drgb).
void findPixelColour(const PassInputs& in, PixelVariables& v, PixelSpot at, double drgb);

}  // namespace lumora::deform
