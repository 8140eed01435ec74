// Characters of the names and their codes. A name is first normalised to
// Unicode NFC, so that a letter typed with a combining mark is the same letter
// as its precomposed form. A character that Windows-1250 (the single-byte code
// page of Slovenian) holds has its code there; any other character has a code
// of its own, 256 + (code point mod 32512), which fits a 16-bit entry. A byte
// that is not part of a well-formed UTF-8 sequence is one character of its own,
// with code 63 ("?"). Lengths count characters, not bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// The code of a byte that is not well-formed UTF-8.
inline constexpr int kMalformedCode = 63;

// The character starting at a byte of a UTF-8 text.
struct Utf8Character {
  char32_t codePoint;  // meaningful only when wellFormed
  std::size_t bytes;   // 1 for a malformed byte
  bool wellFormed;
};
Utf8Character characterAt(std::string_view utf8, std::size_t offset);

// The text in NFC; malformed bytes stay as they are, where they are.
std::string normalisedName(std::string_view utf8);

// The text with upper and lower case made alike (Unicode case folding, in
// NFC), for comparing names as a file system that ignores case does; a
// malformed byte stays as it is.
std::string caseFolded(std::string_view utf8);

// The code of every character of a UTF-8 text, in order.
std::vector<int> characterCodes(std::string_view utf8);

// True when every character is well-formed UTF-8.
bool isUtf8(std::string_view bytes);

// Len: the number of characters.
std::size_t characterCount(std::string_view utf8);

// The last character of a text as its bytes (empty for an empty text).
std::string_view lastCharacter(std::string_view utf8);

}  // namespace lumora
