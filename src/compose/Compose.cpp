#include "compose/Greeting.h"

namespace lumora {

void composePicture(Session&) {}

}  // namespace lumora
