#include "mail/QuotedPrintable.h"

#include <vector>

namespace lumora {

namespace {

constexpr size_t kMaxLine = 76;  // characters of an encoded line, the "=" of a soft break included

// The typed lines, split at LF or CRLF; a CR elsewhere stays in its line.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (;;) {
    const size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) break;
    const size_t end = lf > start && text[lf - 1] == '\r' ? lf - 1 : lf;
    lines.push_back(text.substr(start, end - start));
    start = lf + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

std::string hex(unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {'=', kDigits[byte >> 4], kDigits[byte & 0xF]};
}

// How the byte at `k` of the line is written when it lands in column `column`.
std::string encoded(std::string_view line, size_t k, size_t column) {
  const auto byte = static_cast<unsigned char>(line[k]);
  const bool lineStart = column == 0;
  const bool last = k + 1 == line.size();
  const bool plain = (byte >= 33 && byte <= 126 && byte != '=') || (byte == ' ' && !last);
  const bool guarded = lineStart && (byte == '.' || line.substr(k).rfind("From ", 0) == 0);
  if (plain && !guarded) return std::string(1, static_cast<char>(byte));
  return hex(byte);
}

void appendLine(std::string_view line, std::string& out) {
  size_t column = 0;
  for (size_t k = 0; k < line.size(); ++k) {
    std::string piece = encoded(line, k, column);
    const bool fitsBeforeEnd = k + 1 == line.size() && column + piece.size() <= kMaxLine;
    if (!fitsBeforeEnd && column + piece.size() > kMaxLine - 1) {
      out += "=\r\n";  // soft line break
      column = 0;
      piece = encoded(line, k, column);
    }
    out += piece;
    column += piece.size();
  }
}

}  // namespace

std::string quotedPrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  const std::vector<std::string_view> lines = linesOf(text);
  for (size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) out += "\r\n";
    appendLine(lines[k], out);
  }
  return out;
}

}  // namespace lumora
