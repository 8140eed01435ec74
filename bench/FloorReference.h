// A plain single-core reference for the cost of a whole greeting, written as
// directly as C allows, for the greeting benchmarks to be measured against.
#pragma once

namespace lumora::bench {

// Two passes over the 901 x 676 = 609,076 pixel positions of the canvas, each
// position with three arm angles turned by a double addition, six libm
// sin/cos calls, the source point moved, folded back and its colour copied
// (read one canvas, write the other); then plain primitives in about the
// amount a greeting draws besides its motifs: 400 baubles of 90 ring
// outlines, 100 strip discs of 40 rings, and 2,000 long lines. Returns a
// checksum so that nothing is optimised away.
unsigned floorGreeting();

}  // namespace lumora::bench
