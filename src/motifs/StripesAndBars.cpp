#include "motifs/Conventions.h"
#include "motifs/Motifs.h"

namespace lumora {

void motifGradientBands(Session&) {}

void motifBarBlocks(Session&) {}

}  // namespace lumora
