// What every motif generator shares: the anchor draws, the palette walk down
// the strip and the drawing operations on Picture1. Coordinates are worked
// out in double precision and handed to the canvas in single precision.
#pragma once

#include "app/Session.h"
#include "colour/Colour.h"

namespace lumora::motif {

// Anchor: i = Int(Rnd * sir + 1), then j = Int(Rnd * vis + 1), in single precision.
inline void drawAnchor(Session& s) {
  s.i = rndIntSingle(s, s.sir, 1);
  s.j = rndIntSingle(s, s.vis, 1);
}

// Start row of a palette walk: 1 to 500.
inline double startRow(Session& s) { return rndInt(s, 500, 1); }

inline constexpr double kLastStripRow = 670;

// One step of the palette walk: advance the row, stick at the strip's last
// row, and sample the colour into barva.
inline void walkPalette(Session& s, double& k, double step) {
  k += step;
  if (k > kLastStripRow) k = kLastStripRow;
  s.barva = sampleStripColour(s, static_cast<float>(k));
}

inline Colour asColour(double c) { return static_cast<Colour>(c); }

// segment: a straight line on Picture1.
inline void segment(Session& s, double x1, double y1, double x2, double y2, double colour) {
  s.Picture1.line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2), asColour(colour));
}

// box: outline in colour, interior by the fill style.
inline void box(Session& s, double x1, double y1, double x2, double y2, double colour) {
  s.Picture1.box(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2), asColour(colour));
}

// circle, optionally with an aspect (vertical over horizontal extent).
inline void circle(Session& s, double x, double y, double radius, double colour, double aspect = 1.0) {
  s.Picture1.circle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(radius), asColour(colour), static_cast<float>(aspect));
}

inline void setFillStyle(Session& s, FillStyle style) { s.Picture1.setFillStyle(style); }
inline void setFillColour(Session& s, double colour) { s.Picture1.setFillColor(asColour(colour)); }

}  // namespace lumora::motif
