// A mail held back until its time (lumora-render --send-at): everything is
// made and checked first, then the command waits here, saying how long is
// left, and mails at the time.
#pragma once

#include <csignal>
#include <functional>
#include <string>

#include "commands/SendTime.h"
#include "platform/Result.h"

namespace lumora {

// Waits until the time, by the system's clock (a clock set forward or a
// machine woken from sleep past it ends the wait), and says in lines for
// `say` how long is left: at the start, at each whole minute of the last
// hour, each whole hour of the last day and each whole day before, and when
// the time has come. MailFailure::MailCancelled when `stop` is set first.
Result waitToSend(const SendTime& time, const volatile std::sig_atomic_t& stop,
                  const std::function<void(const std::string&)>& say);

}  // namespace lumora
