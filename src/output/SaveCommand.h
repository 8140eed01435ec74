// "shrani na ~/wimgx": a fresh image name, then the result picture written as
// a Windows bitmap into the output folder.
#pragma once

#include <string>

#include "session/Session.h"
#include "platform/Files.h"

namespace lumora {

// The file the picture is saved to: outputFolder, then imeslike and ".bmp".
std::string savedPicturePath(const Session& s);

// Runs the command on Picture4 as it is now. A failure (the folder missing or
// not writable, the disk full) comes back for the window to show
// (notSavedInSlovenian); the file of that name is then left as it was.
Result savePictureCommand(Session& s);

}  // namespace lumora
