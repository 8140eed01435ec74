/*
 * Fills mail subject and message templates, putting a contact's values in place of {name}, {own}
 * and {column:Header}. fillMailTemplate scans for brace pairs and leaves stray braces, and those
 * not followed by a letter, as text. valueOf resolves each placeholder, matching column headers
 * without case or surrounding spaces. Sizes and, for subjects, control characters are checked on
 * the template and again on the filled text, since values can lengthen it or bring in line breaks.
 * checkMailTemplate runs the same fill with no row's cells to test a template before any row is
 * mailed.
 */
#include "commands/MailText.h"

#include <algorithm>
#include <cctype>

#include "commands/CommandFailures.h"
#include "commands/Messages.h"
#include "platform/Files.h"
#include "platform/TextCodes.h"

namespace lumora {

namespace {

constexpr std::string_view kColumnPrefix = "column:";

// Tab counts too, so a tab in a subject fails it, as does DEL.
bool isControlCharacter(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

std::string_view withoutSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // "  Company\t" becomes "Company"; text of only spaces and tabs becomes empty.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Headers match without spaces around them, upper and lower case of ASCII alike.
bool sameHeader(std::string_view a, std::string_view b) {
  a = withoutSpaces(a);
  b = withoutSpaces(b);
  // The four-iterator std::equal also requires equal lengths.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// What one placeholder ("name", "own", "column:Company") stands for.
Result valueOf(std::string_view placeholder, const MailFields& fields, std::string& value) {
  if (placeholder == "name") {
    value = fields.name;
    return {};
  }
  if (placeholder == "own") {
    value = fields.own;
    return {};
  }
  // Names match exactly and by case: "{Name}" is an unknown placeholder.
  if (!placeholder.starts_with(kColumnPrefix))
    return failed(CommandFailure::UnknownPlaceholder, "{" + std::string(placeholder) + "}");
  const std::string_view column = placeholder.substr(kColumnPrefix.size());
  if (!fields.headers) return failed(CommandFailure::ColumnWithoutList, "{" + std::string(placeholder) + "}");
  // When two headers match, the first one's cell is used.
  const auto found = std::find_if(fields.headers->begin(), fields.headers->end(),
                                  [&](const std::string& header) { return sameHeader(header, column); });
  if (found == fields.headers->end()) return failed(CommandFailure::UnknownColumn, std::string(withoutSpaces(column)));
  const auto index = static_cast<std::size_t>(found - fields.headers->begin());
  // A row shorter than the headers, or no cells at all, gives an empty value rather than a
  // failure.
  value = fields.cells && index < fields.cells->size() ? (*fields.cells)[index] : std::string();
  return {};
}

Result fitsItsPlace(const std::string& text, MailPart part) {
  const bool subject = part == MailPart::Subject;
  // The limits count bytes, not characters.
  if (text.size() > (subject ? kMostSubjectBytes : kMostMessageBytes))
    return failed(subject ? CommandFailure::SubjectTooLong : CommandFailure::MessageTooLong,
                  std::to_string(subject ? kMostSubjectBytes : kMostMessageBytes));
  // Only subjects must be one line; messages may hold line breaks.
  if (subject && std::any_of(text.begin(), text.end(), isControlCharacter))
    return failed(CommandFailure::SubjectNotOneLine);
  return {};
}

}  // namespace

std::optional<MailLanguage> mailLanguageNamed(std::string_view name) {
  if (name == "sl") return MailLanguage::Slovenian;
  if (name == "en") return MailLanguage::English;
  return std::nullopt;
}

// Any language other than English is named "sl".
std::string mailLanguageName(MailLanguage language) { return language == MailLanguage::English ? "en" : "sl"; }

// A missing or unknown language in the settings gives `otherwise`.
MailLanguage mailLanguageOf(const MailSettings& settings, MailLanguage otherwise) {
  return mailLanguageNamed(settings.language).value_or(otherwise);
}

std::string defaultSubject(MailLanguage language) {
  return language == MailLanguage::English ? defaultSubjectInEnglish() : defaultSubjectInSlovenian();
}

std::string defaultMessage(MailLanguage language) {
  return language == MailLanguage::English ? defaultMessageInEnglish() : defaultMessageInSlovenian();
}

std::string subjectTemplateOf(const MailSettings& settings, MailLanguage language) {
  return settings.subject.empty() ? defaultSubject(language) : settings.subject;
}

Result fillMailTemplate(std::string_view text, MailPart part, const MailFields& fields, std::string& filled) {
  // The template is checked first, so an oversized one fails before any placeholder is looked up.
  if (Result fits = fitsItsPlace(std::string(text), part); !fits) return fits;
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t open = text.find('{', at);
    // The search for the closing brace also stops at another '{' or a line end, so a placeholder
    // never spans lines. In "a {b {name}" the first '{' meets the second, "a {b " stays as text,
    // and scanning resumes at the second '{'.
    const std::size_t close = open == std::string_view::npos ? open : text.find_first_of("{}\n\r", open + 1);
    // With no '{' left, close is npos too and the rest of the text is copied.
    if (close == std::string_view::npos || text[close] != '}') {
      // No placeholder from here on, or a brace of the text itself.
      const std::size_t end = close == std::string_view::npos ? text.size() : close;
      out.append(text.substr(at, end - at));
      at = end;
      continue;
    }
    // close is past open, so text[open + 1] exists. "{}" has '}' there, so the '{' is copied and
    // the '}' follows as text on the next turn.
    if (!std::isalpha(static_cast<unsigned char>(text[open + 1]))) {  // "{ b }", "{:-)}": text
      out.append(text.substr(at, open + 1 - at));
      at = open + 1;
      continue;
    }
    out.append(text.substr(at, open - at));
    std::string value;
    // An unknown placeholder fails the whole fill; `filled` is left as it was.
    if (Result known = valueOf(text.substr(open + 1, close - open - 1), fields, value); !known) return known;
    out += value;
    // Scanning resumes after the placeholder, so a value is never scanned itself: a name holding
    // "{own}" stays as written.
    at = close + 1;
  }
  // Checked again because values can lengthen the text or bring control characters into a subject.
  if (Result fits = fitsItsPlace(out, part); !fits) return fits;
  filled = std::move(out);
  return {};
}

Result readMessageFile(const std::string& path, std::string& message) {
  std::string bytes;
  // Reading is capped at kMostMessageBytes; the read's failure is kept as the cause.
  if (Result read = readRegularFile(path, kMostMessageBytes, bytes); !read)
    return failedBecause(CommandFailure::MessageFileUnreadable, path, read);
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // One UTF-8 byte order mark is dropped before the UTF-8 check, so it never reaches the mail.
  if (bytes.starts_with(kByteOrderMark)) bytes.erase(0, kByteOrderMark.size());
  if (!isUtf8(bytes)) return failed(CommandFailure::MessageNotUtf8, path);
  message = std::move(bytes);
  return {};
}

Result checkMailTemplate(std::string_view text, MailPart part, const std::vector<std::string>* headers) {
  std::string ignored;
  // With no cells, every column fills in empty, so this checks the placeholder names against the
  // headers and the template's size and line, not a row's values.
  return fillMailTemplate(text, part, {{}, {}, headers, nullptr}, ignored);
}

}  // namespace lumora
