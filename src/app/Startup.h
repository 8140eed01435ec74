// Start-up of the program: the output folder, the prompt texts, the settings
// and the preset palettes, in that order.
#pragma once

#include <string>

#include "session/Session.h"

namespace lumora {

// Where pictures are saved: C:\wimgx on Windows, ~/wimgx elsewhere.
std::string outputFolder();

// That folder as the user knows it, for the save button's caption: ~/wimgx.
std::string outputFolderAsKnown();

// Fills the session's settings. A step that fails (the folder exists or
// cannot be made) is skipped and start-up goes on.
void startUp(Session& s);

}  // namespace lumora
