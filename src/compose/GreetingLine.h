// The last steps of a greeting's road: the picture's name and the greeting line.
#pragma once

#include <optional>
#include <string>

#include "session/Session.h"
#include "platform/Files.h"

namespace lumora {

// imeslike = "GR-" and year, month, day, hours, minutes, seconds.
void makeImageName(Session& s);

// The pale band and the greeting line along the bottom of resultCanvas.
// Fails (FontMissing) when the canvas's face cannot be loaded: the band is
// drawn, the line is not.
Result drawGreetingText(Session& s);

// The line drawGreetingText prints: the friend, the wish for the coming year
// and the own name, in the words the session's choices give, then the
// signature.
std::string greetingLine(const Session& s);

// The line as drawGreetingText prints it: laid out at 14 points, or, when it
// would run past the band's right end, one point smaller at a time until it
// ends inside the band. Nothing when the canvas's face cannot be loaded.
std::optional<TextLine> fittedGreetingLine(const Session& s);

// The pixels from the line's start to the band's right end.
int bandRoomPx(const Canvas& canvas);

// The year the greeting wishes luck for: the next one from July on.
int comingYear(const LocalTime& now);

// The web address of the greeting line's signature.
inline constexpr const char* kAuthorWebAddress = "lumora.example";

}  // namespace lumora
