// The mail stack module's one entry point.
#include "mail/MailStack.h"

extern "C" [[gnu::visibility("default")]] const lumora::MailStack* lumora_mail_stack() {
  static const lumora::MailStack table{lumora::stack::buildMimeMessage, lumora::stack::deliverBySmtp,
                                       lumora::stack::readKeyring, lumora::stack::writeKeyring};
  return &table;
}
