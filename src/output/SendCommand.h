// "poslji voscilo prijatelju": save the picture, ask for the friend's address
// and a message, and send the picture by e-mail.
#pragma once

#include "session/Session.h"
#include "mail/Automation.h"
#include "platform/Files.h"

namespace lumora {

// Runs the command; a failure (nothing to send yet, not saved, not sent)
// comes back for the window to show (notSentInSlovenian). Cancel at either
// prompt ends it with Failure::Cancelled, which needs no message; the
// picture's file (savedPicture) is saved by then.
Result sendGreeting(Session& s);

// The same, driving the given mail program (the machine's mail system in the
// command above).
Result sendGreeting(Session& s, Automation& mailProgram);

}  // namespace lumora
