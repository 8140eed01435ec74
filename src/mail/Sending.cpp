/*
 * Refuses a mail whose To address, non-blank Cc or subject fails its check, and otherwise gives
 * the route a copy carrying the addresses as checkAddress returned them.
 */
#include "mail/Sending.h"

#include <string>

#include "mail/MailAddress.h"
#include "mail/MailFailures.h"

namespace lumora {

Result sendMail(const OutgoingMail& mail, MailRoute& route) {
  OutgoingMail checked = mail;
  const AddressCheck to = checkAddress(mail.to);
  if (!to.result) return to.result;
  checked.to = to.address;

  // Cleared first, so a blank Cc never reaches the route.
  checked.cc.clear();
  if (mail.cc.find_first_not_of(' ') != std::string::npos) {
    const AddressCheck cc = checkAddress(mail.cc);
    if (!cc.result) return cc.result;
    checked.cc = cc.address;
  }
  if (hasControlCharacters(mail.subject)) return failed(MailFailure::ControlCharacters);

  return route.deliver(checked);
}

}  // namespace lumora
