#include "motifs/Conventions.h"
#include "motifs/Motifs.h"

namespace lumora {

void motifStarburst(Session&) {}

void motifSquareCluster(Session&) {}

void motifDashCluster(Session&) {}

}  // namespace lumora
