#include "motifs/Conventions.h"
#include "motifs/Motifs.h"

namespace lumora {

void motifRingedEllipse(Session&) {}

void motifCircleCluster(Session&) {}

}  // namespace lumora
