// What the motifs of kinds 12 to 23 share: the polar scatter of marks and
// solids around an anchor, and the shading that steps one sampled colour
// (re1, gr1, bl1) lighter or darker instead of walking the strip. Their
// strip rows (sample) stay between 1 and 640, so they need no clamp.
#pragma once

#include "session/Draws.h"
#include "motifs/Conventions.h"
#include "platform/SineCosine.h"

namespace lumora::motif {

// Where a scattered mark or solid sits relative to the anchor (i, j).
struct Offset {
  double p;  // across
  double q;  // down
};

// Polar scatter: distance r from 1 to rr (rr is a session variable, so the
// draw is formed in single precision), then direction fi in radians (double,
// not floored). Direction 0 points straight down; it turns right first.
inline Offset polarScatter(Session& s) {
  s.r = rndIntSingle(s, s.rr, 1);
  s.fi = randomDirection(s);
  const auto [sine, cosine] = sineAndCosineOf(s.fi);
  return {s.r * sine, s.r * cosine};
}

// Split sample(row): the strip colour at that row into re1, gr1, bl1.
inline void splitSample(Session& s, double row) {
  s.barvap = sample(s, row);
  splitColour(s);
}

// Lighten: no limit, so a component may run past 255 and keep going.
inline void lighten(Session& s, double by) {
  s.re1 += by;
  s.gr1 += by;
  s.bl1 += by;
}

// Darken: a component never goes below 0.
inline void darken(Session& s, double by) {
  s.re1 = atLeastZero(s.re1 - by);
  s.gr1 = atLeastZero(s.gr1 - by);
  s.bl1 = atLeastZero(s.bl1 - by);
}

// The colour to draw in, taken at the moment of drawing: components rounded
// half to even and capped at 255. re1, gr1, bl1 keep their unlimited (and
// possibly fractional) values, so later steps go on from them.
inline Colour shade(const Session& s) { return rgb(s.re1, s.gr1, s.bl1); }

}  // namespace lumora::motif
