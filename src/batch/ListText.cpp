#include "batch/ListText.h"

#include <iconv.h>
#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>

#include "commands/ListFailures.h"
#include "platform/TextCodes.h"

namespace lumora {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The bytes in the character set, through iconv; a code unit it cannot read
// (a byte, or two for UTF-16) is U+FFFD and the reading goes on after it. A
// unit cut off at the end is left out. Nothing when iconv lacks the set.
bool convert(std::string_view bytes, const char* charset, std::size_t unit, std::string& out) {
  const iconv_t cd = iconv_open("UTF-8", charset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char buffer[4096];
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    if (inLeft < unit) break;
    out += kReplacement;  // EILSEQ, or EINVAL for a sequence cut off at the end
    in += unit;
    inLeft -= unit;
  }
  iconv_close(cd);
  return true;
}

// The character of each byte of a single-byte code page, as iconv reads it.
// A byte the page leaves undefined, or reads as a control character of C1
// (which no list of names holds), has none.
constexpr char32_t kNoCharacter = 0xFFFFFFFF;
using CodePage = std::array<char32_t, 256>;

CodePage codePageOf(const char* charset) {
  CodePage page;
  page.fill(kNoCharacter);
  const iconv_t cd = iconv_open("UTF-32LE", charset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return page;
  for (int byte = 0; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    unsigned char out[4] = {};
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    const bool read = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) && outLeft == 0;
    const char32_t c = out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
    if (read && !(c >= 0x80 && c <= 0x9F)) page[byte] = c;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return page;
}

const CodePage& codePage(TextEncoding encoding) {
  static const CodePage windows1250 = codePageOf("WINDOWS-1250");
  static const CodePage iso8859_2 = codePageOf("ISO-8859-2");
  return encoding == TextEncoding::Iso8859_2 ? iso8859_2 : windows1250;
}

// Every byte through the page; U+FFFD for one it does not read.
std::string decoded(std::string_view bytes, const CodePage& page) {
  std::string out;
  out.reserve(bytes.size());
  for (const unsigned char byte : bytes) {
    utf8proc_uint8_t character[4];
    if (page[byte] == kNoCharacter) out += kReplacement;
    else out.append(reinterpret_cast<const char*>(character),
                    static_cast<std::size_t>(utf8proc_encode_char(static_cast<utf8proc_int32_t>(page[byte]), character)));
  }
  return out;
}

std::size_t firstUnread(std::string_view bytes, const CodePage& page) {
  const auto unread = std::find_if(bytes.begin(), bytes.end(),
                                   [&](char byte) { return page[static_cast<unsigned char>(byte)] == kNoCharacter; });
  return unread == bytes.end() ? std::string_view::npos : static_cast<std::size_t>(unread - bytes.begin());
}

std::size_t firstMalformedUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Character c = characterAt(bytes, i);
    if (!c.wellFormed) return i;
    i += c.bytes;
  }
  return std::string_view::npos;
}

// "3 7 0x81", line 3, byte 7 and its value: lines as the lists count them
// (LF, CRLF or CR ends one), bytes from 1 within the line.
std::string placeOf(std::string_view bytes, std::size_t offset) {
  int line = 1;
  std::size_t lineStart = 0;
  for (std::size_t k = 0; k < offset; ++k) {
    const bool lineEnd = bytes[k] == '\n' || (bytes[k] == '\r' && (k + 1 >= bytes.size() || bytes[k + 1] != '\n'));
    if (lineEnd) {
      ++line;
      lineStart = k + 1;
    }
  }
  char byte[8];
  std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(bytes[offset]));
  return std::to_string(line) + " " + std::to_string(offset - lineStart + 1) + " " + byte;
}

ListText failedAt(std::string_view bytes, std::size_t offset, TextEncoding encoding) {
  const std::string place = placeOf(bytes, offset) + " " + std::string(encodingName(encoding));
  return {{}, encoding, false, failed(ListFailure::ByteNotInEncoding, place)};
}

ListText asUtf8(std::string_view bytes) {
  const std::size_t start = bytes.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
  if (const std::size_t bad = firstMalformedUtf8(bytes.substr(start)); bad != std::string_view::npos)
    return failedAt(bytes, start + bad, TextEncoding::Utf8);
  return {std::string(bytes.substr(start)), TextEncoding::Utf8, false, {}};
}

// The byte order of the mark; without one, the order that puts the zero
// bytes of Latin letters where they belong (little-endian, as Windows
// writes, when that says nothing).
const char* utf16Order(std::string_view bytes) {
  if (bytes.starts_with(kUtf16BigMark)) return "UTF-16BE";
  if (bytes.starts_with(kUtf16LittleMark)) return "UTF-16LE";
  std::size_t zerosFirst = 0, zerosSecond = 0;
  for (std::size_t k = 0; k + 1 < bytes.size(); k += 2) {
    zerosFirst += bytes[k] == '\0';
    zerosSecond += bytes[k + 1] == '\0';
  }
  return zerosFirst > zerosSecond ? "UTF-16BE" : "UTF-16LE";
}

ListText asUtf16(std::string_view bytes) {
  const bool marked = bytes.starts_with(kUtf16BigMark) || bytes.starts_with(kUtf16LittleMark);
  ListText text{{}, TextEncoding::Utf16, false, {}};
  if (!convert(bytes.substr(marked ? 2 : 0), utf16Order(bytes), 2, text.utf8))
    text.read = failed(ListFailure::Utf16Unsupported);
  return text;
}

ListText asCodePage(std::string_view bytes, TextEncoding encoding) {
  const CodePage& page = codePage(encoding);
  if (const std::size_t bad = firstUnread(bytes, page); bad != std::string_view::npos)
    return failedAt(bytes, bad, encoding);
  return {decoded(bytes, page), encoding, false, {}};
}

// How much a character tells for the code page that reads a byte as it: a
// letter of Slovenian or of its neighbours' (č ć đ š ž) most, another letter
// less, a sign (© ® ± « ¦ ...) nothing.
int weightOf(char32_t c) {
  static constexpr char32_t kOwnLetters[] = {0x10C, 0x10D, 0x106, 0x107, 0x110, 0x111, 0x160, 0x161, 0x17D, 0x17E};
  if (std::find(std::begin(kOwnLetters), std::end(kOwnLetters), c) != std::end(kOwnLetters)) return 2;
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LO: return 1;
    default: return 0;
  }
}

long weightOf(std::string_view bytes, const CodePage& page) {
  long weight = 0;
  for (const unsigned char byte : bytes)
    if (byte >= 0x80) weight += weightOf(page[byte]);
  return weight;
}

// Text that is not UTF-8: Windows-1250 or ISO-8859-2. One that cannot read
// a byte is out; of two that can, the one that reads more letters where the
// two differ (Š and © for 0xA9, š and ą for 0xB9, ...), Windows-1250 when
// that says nothing. Every byte Windows-1250 leaves undefined is a control
// character in ISO-8859-2, so where both are out, the first byte
// Windows-1250 cannot read is one that neither can.
ListText asLegacyCodePage(std::string_view bytes) {
  const std::size_t bad1250 = firstUnread(bytes, codePage(TextEncoding::Windows1250));
  const std::size_t badLatin2 = firstUnread(bytes, codePage(TextEncoding::Iso8859_2));
  if (bad1250 != std::string_view::npos && badLatin2 != std::string_view::npos)
    return {{}, TextEncoding::Windows1250, false, failed(ListFailure::ByteNotInAnyEncoding, placeOf(bytes, bad1250))};
  const bool latin2 = bad1250 != std::string_view::npos ||
                      (badLatin2 == std::string_view::npos &&
                       weightOf(bytes, codePage(TextEncoding::Iso8859_2)) >
                           weightOf(bytes, codePage(TextEncoding::Windows1250)));
  ListText text = asCodePage(bytes, latin2 ? TextEncoding::Iso8859_2 : TextEncoding::Windows1250);
  text.assumed = true;
  return text;
}

ListText readAs(std::string_view bytes, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8: return asUtf8(bytes);
    case TextEncoding::Utf16: return asUtf16(bytes);
    case TextEncoding::Windows1250:
    case TextEncoding::Iso8859_2: return asCodePage(bytes, encoding);
  }
  return asUtf8(bytes);
}

}  // namespace

std::string_view encodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Utf16: return "UTF-16";
    case TextEncoding::Windows1250: return "Windows-1250";
    case TextEncoding::Iso8859_2: return "ISO-8859-2";
  }
  return "UTF-8";
}

std::optional<TextEncoding> encodingNamed(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  struct Name { std::string_view name; TextEncoding encoding; };
  static constexpr Name kNames[] = {
      {"utf-8", TextEncoding::Utf8},         {"utf8", TextEncoding::Utf8},
      {"utf-16", TextEncoding::Utf16},       {"utf16", TextEncoding::Utf16},
      {"windows-1250", TextEncoding::Windows1250}, {"cp1250", TextEncoding::Windows1250},
      {"iso-8859-2", TextEncoding::Iso8859_2}, {"latin2", TextEncoding::Iso8859_2},
  };
  for (const Name& n : kNames)
    if (n.name == lower) return n.encoding;
  return std::nullopt;
}

ListText listTextAsUtf8(std::string_view bytes, std::optional<TextEncoding> forced) {
  if (forced) return readAs(bytes, *forced);
  if (bytes.starts_with(kUtf8Mark)) return asUtf8(bytes);
  if (bytes.starts_with(kUtf16LittleMark) || bytes.starts_with(kUtf16BigMark)) return asUtf16(bytes);
  if (isUtf8(bytes)) return {std::string(bytes), TextEncoding::Utf8, false, {}};
  return asLegacyCodePage(bytes);
}

std::string charsetAsUtf8(std::string_view bytes, const std::string& charset) {
  std::string out;
  if (!charset.empty() && convert(bytes, charset.c_str(), 1, out)) return out;
  const ListText text = listTextAsUtf8(bytes);
  if (text.read) return text.utf8;
  return decoded(bytes, codePage(TextEncoding::Windows1250));
}

}  // namespace lumora
