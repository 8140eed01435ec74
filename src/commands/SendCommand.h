// "poslji voscilo prijatelju": save the picture, ask for the friend's address
// and a message, and send the picture by e-mail.
#pragma once

#include "session/Session.h"
#include "mail/Automation.h"
#include "platform/Files.h"
#include "commands/CommandFailures.h"

#include <string>

namespace lumora {

// Runs the command, driving the given mail program; a failure (nothing to
// send yet, not saved, not sent) comes back for the front end to show
// (notSentInSlovenian). Cancel at either prompt ends it with
// CommandFailure::Cancelled, which needs no message; the picture's file
// (savedPicture) is saved by then.
Result sendGreeting(Session& s, Automation& mailProgram);

// The command in its two halves, so that a window can ask on its own thread
// and send on another.
struct GreetingMail {
  std::string address;  // as typed
  std::string message;  // as typed
  std::string picture;  // the saved picture's path
};

// The first half: save the picture, ask for the address and the message. A
// failure (not saved, no usable address) ends the command.
Result prepareGreetingMail(Session& s, GreetingMail& mail);

// The second half: through the mail program. Touches no session, so it may run
// off the window's thread.
Result mailGreeting(const GreetingMail& mail, Automation& mailProgram);

}  // namespace lumora
