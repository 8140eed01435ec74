// Faces for characters that a family lacks, found through fontconfig.
#pragma once

#include <string_view>

namespace lumora {

class Font;

// The face for a group of characters that belong together (a letter and its
// marks, an emoji sequence): the first of the installed fonts, in fontconfig's
// order for the family and the characters' charset, that has every one of
// them; characters that are never drawn (joiners, variation selectors) need
// not be in it. nullptr when no installed font has them all. Kept per family
// and characters, so fontconfig is asked once.
const Font* fallbackFace(std::string_view family, std::u32string_view characters);

// Characters that are never drawn by themselves (joiners, variation selectors).
bool invisibleCharacter(char32_t codePoint);

// Characters that end in, or carry, variation selector 16: shown as an emoji.
bool asksForEmoji(std::u32string_view characters);

}  // namespace lumora
