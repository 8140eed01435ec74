// lumora-render --send-to: the greeting mailed by the route of the mail
// settings, the same account the window uses.
#pragma once

#include <optional>
#include <string>

#include "commands/SendTime.h"
#include "platform/Result.h"
#include "session/Session.h"

namespace lumora {

struct SendRequest {
  std::string address;       // --send-to, as given
  std::optional<std::string> message;  // --message or --message-file, a template; none: the mail language's default
  std::string passwordFile;  // --password-file; empty: none
  std::string picture;       // the picture file written by --out; empty: none
  std::optional<std::string> subject;  // --subject, a template; none: the mail settings' or the mail language's
  std::optional<SendTime> sendAt;      // --send-at: everything made and checked, then sent at this time; none: at once
};

// Mails the finished greeting of the session, its subject and text filled
// with the names (the mail's language that of the settings, else the
// greeting line's, Slovenian unless --greeting-lang en): the --out picture, or the same
// picture as a bitmap in a temporary folder, attached under the window's name
// for it. Ok only when the server (or the machine's mail system) took it.
// With a time to send at, it waits for it once the mail is ready to go,
// saying how long is left on standard error.
Result sendFromCommandLine(const Session& s, const SendRequest& request);

}  // namespace lumora
