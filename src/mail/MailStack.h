// Building a MIME message, sending it over SMTP and reaching the keyring need
// vmime and libsecret, whose libraries take longer to load than a greeting
// takes to draw. That code lives in a module of its own, lumora-mail-stack.so,
// which the program loads the first time it builds a mail or asks the keyring:
// a program that only draws greetings never loads it.
//
// The program's buildMimeMessage, SmtpRoute and SecretKeyring hand their work
// to the module through this table; the module's own functions behind it are
// in namespace stack.
#pragma once

#include <optional>
#include <string>

#include "mail/MailRoute.h"
#include "mail/MimeMessage.h"
#include "mail/Smtp.h"
#include "platform/Result.h"

namespace lumora {

struct MailStack {
  Result (*buildMimeMessage)(const OutgoingMail& mail, std::string& message, LineEnds ends);
  Result (*deliverBySmtp)(const SmtpAccount& account, const SendLimits& limits, const OutgoingMail& mail);
  std::optional<std::string> (*readKeyring)(const std::string& account);
  bool (*writeKeyring)(const std::string& account, const std::string& password);
};

// The function of the module that gives its table.
inline constexpr const char* kMailStackEntry = "lumora_mail_stack";
using MailStackEntry = const MailStack* (*)();

// The module's table, loaded on the first call from any thread; the module
// stays loaded. Without it the failure is MailStackMissing (details: the
// loader's words): the module is not where the installation puts it, or
// cannot be loaded.
struct LoadedMailStack {
  const MailStack* table;  // null when it could not be loaded
  Result failure;
};
const LoadedMailStack& mailStack();

namespace stack {

Result buildMimeMessage(const OutgoingMail& mail, std::string& message, LineEnds ends);
Result deliverBySmtp(const SmtpAccount& account, const SendLimits& limits, const OutgoingMail& mail);
std::optional<std::string> readKeyring(const std::string& account);
bool writeKeyring(const std::string& account, const std::string& password);

}  // namespace stack

}  // namespace lumora
