// The picture's name, the greeting line, saving.
#pragma once

#include <string>

#include "app/Session.h"
#include "platform/Files.h"

namespace lumora {

// imeslike = "GR-" and year, month, day, hours, minutes, seconds.
void makeImageName(Session& s);

// The pale band and the greeting line along the bottom of Picture4.
void drawGreetingText(Session& s);

}  // namespace lumora
