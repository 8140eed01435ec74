// A mail's text as quoted-printable (quotedPrintableText), any bytes: lines
// of at most 76 printable ASCII characters joined by CRLF, none that a
// mailbox or a server would change, and decoded, the text as typed (each
// line break a CRLF).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "mail/QuotedPrintable.h"

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // lower case is no canonical encoding either
}

// RFC 2045's decoding, strict: every "=" starts a soft line break or an
// upper-case hexadecimal byte.
std::string decoded(std::string_view encoded) {
  std::string text;
  for (std::size_t k = 0; k < encoded.size(); ++k) {
    if (encoded[k] != '=') {
      text += encoded[k];
    } else if (encoded.substr(k + 1, 2) == "\r\n") {
      k += 2;
    } else {
      FUZZ_CHECK(k + 2 < encoded.size());
      const int high = hexDigit(encoded[k + 1]), low = hexDigit(encoded[k + 2]);
      FUZZ_CHECK(high >= 0 && low >= 0);
      text += static_cast<char>(high * 16 + low);
      k += 2;
    }
  }
  return text;
}

void checkLine(std::string_view line) {
  FUZZ_CHECK(line.size() <= 76);
  for (const char c : line) FUZZ_CHECK(c >= 32 && c <= 126);
  // Trailing white space may be dropped on the way, a "." line ends SMTP's
  // data, and "From " starts a new message in an mbox.
  FUZZ_CHECK(!line.ends_with(' ') && !line.ends_with('\t'));
  FUZZ_CHECK(!line.starts_with('.') && !line.starts_with("From "));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string encoded = lumora::quotedPrintableText(text);

  std::size_t start = 0;
  for (std::size_t end; (end = encoded.find("\r\n", start)) != std::string::npos; start = end + 2)
    checkLine(std::string_view(encoded).substr(start, end - start));
  checkLine(std::string_view(encoded).substr(start));

  FUZZ_CHECK(decoded(encoded) == withCrlf(text));
  return 0;
}
