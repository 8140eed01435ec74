// The body of a message as quoted-printable text (RFC 2045), made so that
// what arrives is what was typed.
#pragma once

#include <string>
#include <string_view>

namespace lumora {

// Each line break of the text (LF or CRLF) becomes a CRLF line break; every
// other control character (a bare CR among them), "=", a space or tab before
// a line break, and every byte outside ASCII are written as =XX. A line that
// starts with "From " or "." starts with an encoded byte instead, so that no
// mailbox format or mail server changes it. Lines are at most 76 characters,
// longer ones broken with soft line breaks.
std::string quotedPrintableText(std::string_view text);

}  // namespace lumora
