// The words of the greeting line: the usual Slovenian line, its English
// counterpart, or the sender's own, each a template whose placeholders
// {friend}, {own} and {year} take the greeting's names and year.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Result.h"
#include "session/GreetingChoices.h"

namespace lumora {

struct GreetingFailure {
  static constexpr Failure UnknownPlaceholder{500};  // details: the placeholder as written, "{name}"
  static constexpr Failure PlaceholderNotClosed{501};  // details: the text from its "{" on
  static constexpr Failure GreetingTooLong{502};  // details: the most characters a greeting text may have
  static constexpr Failure GreetingNotOneLine{503};  // the text holds a line break or another control character
  static constexpr Failure VariantInvalid{504};  // details: the text that is no variant number
};

// The most characters the sender's own line may have, placeholders counted as written.
inline constexpr std::size_t kMaxGreetingTextLength = 300;

// The line of a language without the signature: greeting, friend, wish and
// year, own name.
std::string_view languageTemplate(GreetingLanguage language);

// "sl" or "en", as --greeting-lang and the PNG notes write them.
const char* languageCode(GreetingLanguage language);
std::optional<GreetingLanguage> greetingLanguageNamed(std::string_view code);

// Whether the sender's text makes a line: one line of at most 300 characters
// whose placeholders are all {friend}, {own} or {year}.
Result checkGreetingText(std::string_view text);

// The template with its placeholders replaced in one pass: a name that holds
// "{own}" stays as it is. The template must have passed checkGreetingText.
std::string filledGreeting(std::string_view text, const std::string& friendName, const std::string& ownName, int year);

// The template a greeting's choices give: the sender's text, or the line of
// the chosen language.
std::string_view greetingTemplate(const GreetingChoices& choices);

}  // namespace lumora
