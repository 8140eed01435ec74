// A mail as a standard MIME message, ready for a mail server or the machine's
// mail system.
#pragma once

#include <string>
#include <vector>

#include "platform/Result.h"

namespace lumora {

struct OutgoingMail {
  std::string from;                      // the sender, "Name <address>" or "address"; empty: none
  std::string to;                        // one checked address
  std::string cc;                        // one checked address, or empty for no Cc header
  std::string subject;                   // one line of text
  std::string body;                      // UTF-8 text; any characters, line breaks included
  std::vector<std::string> attachments;  // paths of the files to attach
  std::string messageId;                 // "<unique@domain>"; empty: the mail system gives one
};

enum class LineEnds {
  Crlf,  // as sent over SMTP
  Lf,    // as sendmail reads it
};

// The message as text: From (when given), To (and Cc when given), Subject,
// Date, Message-ID (when given), the body as UTF-8 quoted-printable text, and every file as a base64
// attachment named after the file. Header text that is not ASCII is encoded
// (RFC 2047), so any server takes it, with or without SMTPUTF8. Addresses go
// out exactly as given, never decoded: the To header that leaves is checked
// against the address. Without From the mail system adds the sender it
// knows. Fails when a file cannot be read, the sender cannot be used or the
// subject holds a control character.
Result buildMimeMessage(const OutgoingMail& mail, std::string& message, LineEnds ends = LineEnds::Lf);

}  // namespace lumora
