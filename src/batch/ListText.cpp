#include "batch/ListText.h"

#include <iconv.h>

#include <cerrno>

#include "platform/TextCodes.h"

namespace lumora {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The bytes in the character set, through iconv; a byte it cannot read is
// U+FFFD and the reading goes on after it. Nothing when iconv lacks the set.
bool convert(std::string_view bytes, const char* charset, std::string& out) {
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
    out += kReplacement;  // EILSEQ, or EINVAL for a sequence cut off at the end
    ++in;
    --inLeft;
  }
  iconv_close(cd);
  return true;
}

// Well-formed UTF-8 as it is, each malformed byte as U+FFFD.
std::string repairedUtf8(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Character c = characterAt(bytes, i);
    if (c.wellFormed) out.append(bytes.substr(i, c.bytes));
    else out += kReplacement;
    i += c.bytes;
  }
  return out;
}

std::string fromSingleByte(std::string_view bytes) {
  std::string out;
  if (!convert(bytes, "WINDOWS-1250", out)) return repairedUtf8(bytes);
  return out;
}

}  // namespace

std::string listTextAsUtf8(std::string_view bytes) {
  std::string out;
  if (bytes.starts_with(kUtf8Mark)) return repairedUtf8(bytes.substr(kUtf8Mark.size()));
  if (bytes.starts_with(kUtf16LittleMark) && convert(bytes.substr(2), "UTF-16LE", out)) return out;
  if (bytes.starts_with(kUtf16BigMark) && convert(bytes.substr(2), "UTF-16BE", out)) return out;
  if (isUtf8(bytes)) return std::string(bytes);
  return fromSingleByte(bytes);
}

std::string charsetAsUtf8(std::string_view bytes, const std::string& charset) {
  std::string out;
  if (!charset.empty() && convert(bytes, charset.c_str(), out)) return out;
  return listTextAsUtf8(bytes);
}

}  // namespace lumora
