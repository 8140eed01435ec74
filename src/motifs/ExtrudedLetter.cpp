#include "motifs/Conventions.h"
#include "motifs/Motifs.h"

namespace lumora {

void motifExtrudedLetter(Session&) {}

}  // namespace lumora
