/*
 * Keeps the two built-in greeting templates and the work done on templates. checkGreetingText
 * screens a sender's own text: its length, control characters, and that every brace pair is a
 * known placeholder. greetingTemplate picks that text when it is set, or the line of the chosen
 * language. filledGreeting then replaces the placeholders in one left-to-right scan, using
 * kPlaceholders both for matching and for indexing its values.
 */
#include "compose/GreetingWords.h"

#include "platform/TextCodes.h"

namespace lumora {

namespace {

constexpr std::string_view kSlovenianLine = "dragi/a {friend}, veliko sreče v novem letu {year}! {own}";
constexpr std::string_view kEnglishLine = "Dear {friend}, wishing you a happy New Year {year}! {own}";

// The order must match filledGreeting's values array: friend name, own name, then year.
constexpr std::string_view kPlaceholders[] = {"{friend}", "{own}", "{year}"};

bool isPlaceholder(std::string_view word) {
  for (std::string_view known : kPlaceholders)
    if (word == known) return true;
  return false;
}

bool holdsControlCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Character c = characterAt(text, i);
    // Matches C0 controls, DEL, C1 controls and the Unicode line and paragraph separators; a
    // malformed sequence is stepped over without counting.
    if (c.wellFormed && (c.codePoint < 0x20 || (c.codePoint >= 0x7F && c.codePoint < 0xA0) || c.codePoint == 0x2028 ||
                         c.codePoint == 0x2029))
      return true;
    i += c.bytes;
  }
  return false;
}

}  // namespace

std::string_view languageTemplate(GreetingLanguage language) {
  return language == GreetingLanguage::English ? kEnglishLine : kSlovenianLine;
}

const char* languageCode(GreetingLanguage language) { return language == GreetingLanguage::English ? "en" : "sl"; }

std::optional<GreetingLanguage> greetingLanguageNamed(std::string_view code) {
  if (code == "sl") return GreetingLanguage::Slovenian;
  if (code == "en") return GreetingLanguage::English;
  return std::nullopt;
}

Result checkGreetingText(std::string_view text) {
  if (characterCount(text) > kMaxGreetingTextLength)
    return failed(GreetingFailure::GreetingTooLong, std::to_string(kMaxGreetingTextLength));
  if (holdsControlCharacter(text)) return failed(GreetingFailure::GreetingNotOneLine);
  for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
    // The next brace of either kind closes the placeholder. For example, in "{year {own}" it finds
    // the "{" at 6, which gives PlaceholderNotClosed with "{year ". With no brace left, substr
    // takes the rest of the text.
    const std::size_t close = text.find_first_of("{}", open + 1);
    if (close == std::string_view::npos || text[close] != '}')
      return failed(GreetingFailure::PlaceholderNotClosed, std::string(text.substr(open, close - open)));
    const std::string_view word = text.substr(open, close - open + 1);
    if (!isPlaceholder(word)) return failed(GreetingFailure::UnknownPlaceholder, std::string(word));
  }
  return {};
}

std::string filledGreeting(std::string_view text, const std::string& friendName, const std::string& ownName, int year) {
  const std::string values[] = {friendName, ownName, std::to_string(year)};
  std::string line;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t k = 0;
    while (k < std::size(kPlaceholders) && !text.substr(i).starts_with(kPlaceholders[k])) ++k;
    if (k < std::size(kPlaceholders)) {
      line += values[k];
      i += kPlaceholders[k].size();
    } else {
      line += text[i++];
    }
  }
  return line;
}

std::string_view greetingTemplate(const GreetingChoices& choices) {
  return choices.text.empty() ? languageTemplate(choices.language) : std::string_view(choices.text);
}

}  // namespace lumora
