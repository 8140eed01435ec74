// Contacts from vCards (2.1, 3.0 and 4.0): the formatted name FN, else the
// structured name N, and the preferred (else the first) EMAIL of each card.
#include <algorithm>
#include <optional>
#include <string_view>

#include "batch/ContactList.h"
#include "batch/ListText.h"
#include "commands/ListFailures.h"

namespace lumora {

namespace {

struct Line {
  int number;  // from 1
  std::string text;
};

struct Property {
  std::string name;                 // upper case, without its group
  std::vector<std::string> params;  // upper case, as NAME=VALUE or a bare value (2.1)
  std::string value;
};

std::string upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
  return out;
}

std::vector<Line> physicalLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 1;
  for (std::size_t start = 0; start <= text.size(); ++number) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back({number, std::string(text.substr(start, end - start))});
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

// A logical line as it is being joined from physical ones. Where its value
// begins is found by scanning each joined piece once, so that joining stays
// linear however many lines a property spans.
class LogicalLine {
 public:
  explicit LogicalLine(const Line& first) : line_(first) { findValue(); }

  Line taken() && { return std::move(line_); }

  // A quoted-printable value that ends in "=" (a soft line break): the next
  // physical line goes on it as it is, white space and all.
  bool endsInSoftBreak() const { return quotedPrintable_ && line_.text.ends_with('='); }

  void joinSoftBreak(std::string_view next) {
    line_.text.pop_back();
    append(next);
  }
  void append(std::string_view more) {
    line_.text += more;
    findValue();
  }

 private:
  // The first colon outside quotes ends the name and parameters; only then
  // is it known whether the value is quoted-printable.
  void findValue() {
    for (; !valueFound_ && scanned_ < line_.text.size(); ++scanned_) {
      const char c = line_.text[scanned_];
      if (c == '"') quoted_ = !quoted_;
      else if (c == ':' && !quoted_) valueFound_ = true;
    }
    if (valueFound_ && !headRead_) {
      headRead_ = true;
      quotedPrintable_ = upper(std::string_view(line_.text).substr(0, scanned_)).find("QUOTED-PRINTABLE") != std::string::npos;
    }
  }

  Line line_;
  std::size_t scanned_ = 0;      // bytes looked at for the colon
  bool quoted_ = false;          // inside quotes at scanned_
  bool valueFound_ = false;      // a colon outside quotes was found
  bool headRead_ = false;        // quotedPrintable_ is known
  bool quotedPrintable_ = false;
};

// Folded lines joined again. A quoted-printable value that ends in "=" goes
// on with the next line whatever that line starts with: the soft break is
// the encoding's own and comes first. Otherwise a line that starts with a
// space or tab goes on the one before (3.0 and 4.0 drop that character;
// 2.1 folds before white space and keeps it).
std::vector<Line> unfolded(const std::vector<Line>& lines, bool keepFoldSpace) {
  std::vector<LogicalLine> joined;
  for (const Line& line : lines) {
    const bool folded = !line.text.empty() && (line.text[0] == ' ' || line.text[0] == '\t');
    if (!joined.empty() && joined.back().endsInSoftBreak()) joined.back().joinSoftBreak(line.text);
    else if (!joined.empty() && folded) joined.back().append(std::string_view(line.text).substr(keepFoldSpace ? 0 : 1));
    else joined.emplace_back(line);
  }
  std::vector<Line> out;
  out.reserve(joined.size());
  for (LogicalLine& l : joined) out.push_back(std::move(l).taken());
  return out;
}

// NAME;PARAM=VALUE;...:value, the group before a dot dropped; nothing when
// the line has no colon outside quotes.
std::optional<Property> propertyOf(const std::string& line) {
  bool quoted = false;
  std::size_t colon = std::string::npos;
  for (std::size_t k = 0; k < line.size() && colon == std::string::npos; ++k) {
    if (line[k] == '"') quoted = !quoted;
    else if (line[k] == ':' && !quoted) colon = k;
  }
  if (colon == std::string::npos) return std::nullopt;

  Property p;
  std::string head = line.substr(0, colon);
  p.value = line.substr(colon + 1);
  for (std::size_t from = 0, semicolon;; from = semicolon + 1) {
    semicolon = head.find(';', from);
    const std::string part = upper(trimmed(std::string_view(head).substr(from, semicolon - from)));
    if (from == 0) p.name = part.substr(part.find('.') == std::string::npos ? 0 : part.find('.') + 1);
    else p.params.push_back(part);
    if (semicolon == std::string::npos) break;
  }
  return p;
}

bool hasParam(const Property& p, std::string_view param) {
  return std::any_of(p.params.begin(), p.params.end(), [&](const std::string& given) { return given == param; });
}

std::string paramValue(const Property& p, std::string_view name) {
  for (const std::string& param : p.params)
    if (param.starts_with(name) && param.size() > name.size() && param[name.size()] == '=')
      return param.substr(name.size() + 1);
  return {};
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string quotedPrintableDecoded(std::string_view value) {
  std::string out;
  for (std::size_t k = 0; k < value.size(); ++k) {
    const int high = k + 2 < value.size() && value[k] == '=' ? hexDigit(value[k + 1]) : -1;
    const int low = high >= 0 ? hexDigit(value[k + 2]) : -1;
    if (low >= 0) {
      out += static_cast<char>(high * 16 + low);
      k += 2;
    } else {
      out += value[k];
    }
  }
  return out;
}

// The value as UTF-8 text: quoted-printable and its character set undone.
std::string decodedValue(const Property& p) {
  const bool qp = hasParam(p, "QUOTED-PRINTABLE") || paramValue(p, "ENCODING") == "QUOTED-PRINTABLE";
  if (!qp) return p.value;
  return charsetAsUtf8(quotedPrintableDecoded(p.value), paramValue(p, "CHARSET"));
}

// A text value split at each ";" that is no "\;" (or not split, when
// splitAtSemicolons is false), its backslash escapes undone.
std::vector<std::string> unescaped(std::string_view value, bool splitAtSemicolons) {
  std::vector<std::string> parts(1);
  for (std::size_t k = 0; k < value.size(); ++k) {
    if (value[k] == ';' && splitAtSemicolons) {
      parts.emplace_back();
    } else if (value[k] == '\\' && k + 1 < value.size()) {
      const char next = value[++k];
      parts.back() += next == 'n' || next == 'N' ? '\n' : next;
    } else {
      parts.back() += value[k];
    }
  }
  return parts;
}

// N is family;given;additional;prefixes;suffixes: "given additional family".
std::string structuredName(std::string_view value) {
  const std::vector<std::string> parts = unescaped(value, true);
  std::string name;
  for (const std::size_t k : {1u, 2u, 0u}) {
    if (k >= parts.size()) continue;
    std::string values = parts[k];  // several values of a part, comma-separated
    std::replace(values.begin(), values.end(), ',', ' ');
    const std::string_view part = trimmed(values);
    if (!part.empty()) name += (name.empty() ? "" : " ") + std::string(part);
  }
  return name;
}

// Marked preferred: PREF (2.1), TYPE=PREF among the types (3.0), PREF=n (4.0).
bool isPreferred(const Property& p) {
  for (std::string param : p.params) {
    std::erase(param, '"');
    if (param == "PREF" || param.starts_with("PREF=")) return true;
    if (param.starts_with("TYPE=") && ("," + param.substr(5) + ",").find(",PREF,") != std::string::npos) return true;
  }
  return false;
}

// One card's lines between BEGIN and END (both left out).
Contact contactOf(const std::vector<Line>& cardLines, int beginLine) {
  const bool version21 = std::any_of(cardLines.begin(), cardLines.end(), [](const Line& l) {
    return upper(trimmed(l.text)) == "VERSION:2.1";
  });
  Contact contact{beginLine, {}, {}, {}};
  std::string structured, firstAddress, preferredAddress;
  for (const Line& line : unfolded(cardLines, version21)) {
    if (trimmed(line.text).empty()) continue;
    const std::optional<Property> p = propertyOf(line.text);
    if (!p) {
      contact.usable = failed(ListFailure::VCardLineNotProperty, std::to_string(line.number));
      return contact;
    }
    if (p->name == "FN" && contact.name.empty()) contact.name = trimmed(unescaped(decodedValue(*p), false)[0]);
    if (p->name == "N" && structured.empty()) structured = structuredName(decodedValue(*p));
    if (p->name == "EMAIL") {
      const std::string address(trimmed(decodedValue(*p)));
      if (firstAddress.empty()) firstAddress = address;
      if (preferredAddress.empty() && isPreferred(*p)) preferredAddress = address;
    }
  }
  if (contact.name.empty()) contact.name = structured;
  contact.address = preferredAddress.empty() ? firstAddress : preferredAddress;
  return contact;
}

bool isLine(const Line& line, std::string_view text) { return upper(trimmed(line.text)) == text; }

}  // namespace

ContactList vcardContacts(std::string_view text) {
  ContactList list;
  int begin = 0;  // the line of the open card's BEGIN; 0 when no card is open
  std::vector<Line> card;
  for (const Line& line : physicalLines(text)) {
    if (isLine(line, "BEGIN:VCARD")) {
      if (begin > 0)
        list.contacts.push_back({begin, {}, {}, failed(ListFailure::VCardNotEnded, std::to_string(line.number))});
      begin = line.number;
      card.clear();
    } else if (isLine(line, "END:VCARD") && begin > 0) {
      list.contacts.push_back(contactOf(card, begin));
      begin = 0;
    } else if (begin > 0) {
      card.push_back(line);
    }
  }
  if (begin > 0) list.contacts.push_back({begin, {}, {}, failed(ListFailure::VCardNotEndedAtEnd)});
  return list;
}

}  // namespace lumora
