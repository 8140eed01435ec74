#include "deform/Deform.h"

namespace lumora {

void deformPicture(Session&) {}
void remapPixel(Session&) {}
void centreDistances(Session&) {}

}  // namespace lumora
