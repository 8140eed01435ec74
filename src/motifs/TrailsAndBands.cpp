#include "motifs/Conventions.h"
#include "motifs/Motifs.h"

namespace lumora {

void motifLissajousTrail(Session&) {}

void motifRandomWalks(Session&) {}

void motifRaggedBand(Session&) {}

}  // namespace lumora
