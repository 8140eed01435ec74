#include "motifs/Conventions.h"
#include "motifs/Motifs.h"

namespace lumora {

void motifRayFan(Session&) {}

void motifFanTriangles(Session&) {}

}  // namespace lumora
