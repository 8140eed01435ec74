// Mail from the command line: the route and the account of the mail
// settings, which the window writes, with the password from a file or from
// the desktop's keyring, where the window keeps it.
#pragma once

#include <memory>
#include <string>

#include "mail/MailRoute.h"
#include "mail/MailSettings.h"
#include "platform/Result.h"
#include "commands/CommandFailures.h"

namespace lumora {

// The route the settings choose: the account's server (when the account has a
// user name, its password read from `passwordFile`, or with none given, from
// the keyring; CommandFailure::PasswordNotFound when neither has it) or the machine's mail
// system. The desktop's mail program is the window's alone
// (CommandFailure::RouteNeedsWindow). The route keeps to `limits`.
Result commandLineRoute(const MailSettings& settings, const std::string& passwordFile,
                        std::shared_ptr<MailRoute>& route, const SendLimits& limits = {});

// The password of a regular file that only its owner may read: its content,
// one trailing line end (LF or CRLF) left out.
Result readPasswordFile(const std::string& path, std::string& password);

}  // namespace lumora
