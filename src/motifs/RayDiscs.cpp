#include "motifs/Conventions.h"
#include "motifs/Motifs.h"

namespace lumora {

void motifColourWheel(Session&) {}

void motifPetalRose(Session&) {}

}  // namespace lumora
