#include "motifs/Conventions.h"
#include "motifs/Motifs.h"

namespace lumora {

void motifSquarePyramids(Session&) {}

void motifRayPyramids(Session&) {}

void motifCones(Session&) {}

}  // namespace lumora
