// The one way a mail leaves lumora, whoever sends it: the window, the
// command line or a list's mail merge.
#pragma once

#include "mail/MailRoute.h"
#include "mail/MimeMessage.h"
#include "platform/Result.h"

namespace lumora {

// Checks the mail's addresses and subject, so that nothing in them can add or
// change a header, and hands the mail, with its addresses as checked, to the
// route once. A copy address of spaces only is no copy at all. Ok only when
// the route's peer took the mail.
Result sendMail(const OutgoingMail& mail, MailRoute& route);

}  // namespace lumora
