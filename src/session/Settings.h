// The settings: the prompt texts and the constants every greeting reads.
#pragma once

#include "raster/Canvas.h"
#include "session/Session.h"

namespace lumora {

// The prompt texts, a clear window text line and the picture constants.
void applySettings(Session& s);

// The window's background, behind the progress marks.
inline constexpr Colour kWindowBackground = 0xF0F0F0;

}  // namespace lumora
