// What the sender chooses about a greeting beyond the two names: the greeting
// line's language and words, and which of the names' pictures it is.
#pragma once

#include <string>

namespace lumora {

enum class GreetingLanguage { Slovenian, English };

struct GreetingChoices {
  GreetingLanguage language = GreetingLanguage::Slovenian;  // of the line when it has no words of the sender's
  std::string text;  // the sender's own line with {friend}, {own} and {year}; empty: the language's line
  int variant = 0;   // 0: the names' own picture; 1, 2, ...: other pictures of the same names
};

}  // namespace lumora
