#include "compose/Greeting.h"

namespace lumora {

void drawBaubleTree(Session&) {}
void drawBauble(Session&) {}

}  // namespace lumora
