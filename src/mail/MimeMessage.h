// A mail as a standard MIME message, ready for a mail server or the machine's
// mail system.
#pragma once

#include <string>
#include <vector>

#include "platform/Result.h"

namespace lumora {

// The greeting's picture, shown in the mail's HTML text.
struct ShownPicture {
  std::string png;      // the picture as a PNG file's bytes; empty: no picture is shown
  std::string name;     // its file name, "GR-20170101093005.png"
  std::string altText;  // what the text says in its place where pictures are not shown
};

struct OutgoingMail {
  std::string from;                      // the sender, "Name <address>" or "address"; empty: none
  std::string to;                        // one checked address
  std::string cc;                        // one checked address, or empty for no Cc header
  std::string subject;                   // one line of text
  std::string body;                      // UTF-8 text; any characters, line breaks included
  std::vector<std::string> attachments;  // paths of the files to attach
  std::string messageId;                 // "<unique@domain>"; empty: the builder gives one
  ShownPicture picture{};                // shown in the HTML text, above the message
};

enum class LineEnds {
  Crlf,  // as sent over SMTP
  Lf,    // as sendmail reads it
};

// The message as text: From (when given), To (and Cc when given), Subject,
// Date, Message-ID (the mail's, or a new one in the sender's domain), then
//   multipart/alternative
//     text/plain    the body, UTF-8 quoted-printable, as typed
//     text/html     the body as HTML paragraphs, below the picture when one is shown
//                   (inside multipart/related with the picture as an inline image/png)
// (an empty body has no text/plain part: the HTML text alone, with the picture)
// and, when files are attached, multipart/mixed around that with every file
// as a base64 attachment named after the file. Header text that is not ASCII
// is encoded (RFC 2047), so any server takes it, with or without SMTPUTF8.
// Addresses go out exactly as given, never decoded: the To header that
// leaves is checked against the address. Without From the mail system adds
// the sender it knows. The same mail always gives the same text but for its
// Date and Message-ID: the boundaries and the picture's Content-ID are named
// after what they enclose. Fails when a file cannot be read, the sender
// cannot be used or a header would hold a control character.
Result buildMimeMessage(const OutgoingMail& mail, std::string& message, LineEnds ends = LineEnds::Lf);

}  // namespace lumora
