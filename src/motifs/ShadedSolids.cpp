#include "motifs/Conventions.h"
#include "motifs/Motifs.h"

namespace lumora {

void motifShadedRods(Session&) {}

void motifShadedBalls(Session&) {}

void motifRingTubes(Session&) {}

}  // namespace lumora
