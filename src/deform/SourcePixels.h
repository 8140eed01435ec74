// The source pixels of a run of positions at once: the arms' x and y
// components, the source point by the offset mode (SourcePoint.h), folded
// back into the canvas (Fold.h), and the snapshot's pixel under it (the
// canvas's mapping of units onto pixels, raster/UnitsToPixels.h). Several positions at a time
// where the processor has the vectors (those of the arms' sines and
// cosines), each position's doubles exactly those of the one-pixel steps.
#pragma once

#include <cstddef>

#include "deform/SourcePoint.h"
#include "platform/SineCosine.h"

namespace lumora::deform {

// Position k's values at [k] of each run.
struct SourceRun {
  SourceRule rule;
  const double *i, *j;                                    // the pixel
  const double *a1, *a2, *a3;                             // the arms' lengths
  const double *cos1, *sin1, *cos2, *sin2, *cos3, *sin3;  // of the arm angles (OneArmEach: cos1, sin2 alone)
  const double *o1, *o2, *o3;                             // the distance offsets the rule adds
  double sir, vis;                                        // the canvas's width and height in units
  double scaleX, scaleY;                                  // the snapshot's pixels per unit
  double widthPx, heightPx;                               // the snapshot's pixels
};

// sources[k] for k below count: the index of the snapshot's pixel under
// position k's folded source point, -1 off the snapshot.
void findSourcePixels(const SourceRun& run, std::size_t count, long* sources, TrigLanes lanes = vectorLanes());

}  // namespace lumora::deform
