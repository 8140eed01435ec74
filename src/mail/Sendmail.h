// Handing a finished message to the machine's mail system.
#pragma once

#include <chrono>
#include <string>

#include "platform/Result.h"

namespace lumora {

// Where the mail system takes messages from programs.
inline constexpr const char* kSendmailPath = "/usr/sbin/sendmail";

// Runs `sendmail -t -oi` (recipients from the message's headers; a line with
// a lone dot does not end the message) and writes the message to it. Fails
// when there is no such program, when it cannot take the whole message or
// when it reports an error. The program must ignore SIGPIPE (each main()
// does), so that a sendmail that exits early cannot end it. A sendmail that
// has not taken the message and finished within `limit` is stopped and
// reported, so that the window never hangs on it.
Result deliverBySendmail(const std::string& message, const std::string& sendmailPath = kSendmailPath,
                           std::chrono::milliseconds limit = std::chrono::seconds(60));

}  // namespace lumora
