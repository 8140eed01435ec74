#include "motifs/Conventions.h"
#include "motifs/Motifs.h"

namespace lumora {

void motifDotSweep(Session&) {}

void motifDottedBall(Session&) {}

}  // namespace lumora
