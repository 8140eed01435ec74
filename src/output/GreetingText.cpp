#include "output/Output.h"

namespace lumora {

void drawGreetingText(Session&) {}

}  // namespace lumora
