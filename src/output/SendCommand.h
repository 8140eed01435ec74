// "poslji voscilo prijatelju": save the picture, ask for the friend's address
// and a message, and send the picture by e-mail.
#pragma once

#include "session/Session.h"
#include "mail/Automation.h"
#include "platform/Files.h"

namespace lumora {

// Runs the command; a failure (not saved, not sent) comes back with its reason
// for the window to show. On success nothing is shown.
IoResult sendGreeting(Session& s);

// The same, driving the given mail program (the machine's mail system in the
// command above).
IoResult sendGreeting(Session& s, Automation& mailProgram);

}  // namespace lumora
