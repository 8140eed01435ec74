// A mail as a standard MIME message, ready for the machine's mail system.
#pragma once

#include <string>
#include <vector>

#include "platform/Result.h"

namespace lumora {

struct OutgoingMail {
  std::string to;                        // one checked address
  std::string cc;                        // one checked address, or empty for no Cc header
  std::string subject;                   // one line of text
  std::string body;                      // UTF-8 text; any characters, line breaks included
  std::vector<std::string> attachments;  // paths of the files to attach
};

// The message as text: To (and Cc when given), Subject, Date, the body as
// UTF-8 quoted-printable text, and every file as a base64 attachment named
// after the file. No From header: the mail system adds the sender it knows.
// Lines end in LF, as sendmail expects. Fails when a file cannot be read.
Result buildMimeMessage(const OutgoingMail& mail, std::string& message);

}  // namespace lumora
