#include "output/Output.h"

namespace lumora {

void makeImageName(Session&) {}

}  // namespace lumora
