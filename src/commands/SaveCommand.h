// "shrani na ~/wimgx": a fresh image name, then the result picture written as
// a Windows bitmap into the output folder. The send command saves the same way.
#pragma once

#include "session/Session.h"
#include "raster/PictureFiles.h"
#include "commands/CommandFailures.h"

namespace lumora {

// Runs the command on resultCanvas as it is now; before the first greeting there
// is nothing to save (CommandFailure::NoPicture) and nothing is written. The picture goes into a new
// file, never over another one: when GR-... of this second is taken (a save
// a moment ago, another window) it becomes GR-...-2, -3 and so on, and
// imeslike and savedPicture name the file written. A folder that has gone
// is made again. A failure (a file where the folder should be, the folder
// not writable, the disk full) comes back for the window to show
// (notSavedInSlovenian); no file is then left behind.
Result savePictureCommand(Session& s);

// The send command's first step: the file of the current picture, which is the
// one saved for it last when that is still there, otherwise a new one named
// after imeslike as the save command names it.
Result savePictureForSending(Session& s);

}  // namespace lumora
