// The deformation: two passes that move every pixel by three slowly turning
// arms, the first from Picture1 into itself, the second onto Picture4.
#pragma once

#include "app/Session.h"

namespace lumora {

void deformPicture(Session& s);
void remapPixel(Session& s);
void centreDistances(Session& s);

}  // namespace lumora
