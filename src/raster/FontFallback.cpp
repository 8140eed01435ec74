/*
 * Finds, through fontconfig, a face that holds a whole group of characters, and remembers the
 * answer per family and group. fallbackFace checks its map under a mutex and otherwise calls
 * firstFaceWithAll. That builds a pattern of the family and the visible characters, then walks
 * fontconfig's sorted list. It takes the first font whose charset covers the group and whose file
 * Font::forFile can open. Invisible characters are left out of both the request and the check.
 */
#include "raster/FontFallback.h"

#include <fontconfig/fontconfig.h>
#include <utf8proc.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "raster/Font.h"

namespace lumora {

namespace {

constexpr char32_t kEmojiPresentation = 0xFE0F;  // variation selector 16

bool fontHasAll(const FcPattern* font, std::u32string_view characters) {
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) return false;
  for (char32_t c : characters)
    if (!invisibleCharacter(c) && !FcCharSetHasChar(charset, c)) return false;
  return true;
}

// The first readable font of fontconfig's order that has every character.
const Font* firstFaceWithAll(std::string_view family, std::u32string_view characters) {
  FcInit();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(std::string(family).c_str()));
  FcCharSet* charset = FcCharSetCreate();
  for (char32_t c : characters)
    if (!invisibleCharacter(c)) FcCharSetAddChar(charset, c);
  FcPatternAddCharSet(pattern, FC_CHARSET, charset);
  FcCharSetDestroy(charset);
  // Variation selector 16 anywhere in the group asks fontconfig to prefer colour fonts.
  if (asksForEmoji(characters)) FcPatternAddBool(pattern, FC_COLOR, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  // With trimming off, every installed font comes back, ordered by closeness; coverage is still
  // checked one by one below.
  FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);

  const Font* face = nullptr;
  // An unreadable file leaves face null, so the search moves on to the next font.
  for (int k = 0; sorted && k < sorted->nfont && !face; ++k) {
    const FcPattern* font = sorted->fonts[k];
    FcChar8 *file = nullptr, *name = nullptr;
    int index = 0;
    if (!fontHasAll(font, characters) || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FcPatternGetString(font, FC_FAMILY, 0, &name);
    face = Font::forFile(reinterpret_cast<const char*>(file), index, name ? reinterpret_cast<const char*>(name) : "");
  }
  if (sorted) FcFontSetDestroy(sorted);
  return face;
}

}  // namespace

bool invisibleCharacter(char32_t codePoint) {
  // utf8proc's default-ignorable property: joiners and variation selectors have it.
  return utf8proc_get_property(static_cast<utf8proc_int32_t>(codePoint))->ignorable;
}

bool asksForEmoji(std::u32string_view characters) { return characters.find(kEmojiPresentation) != characters.npos; }

const Font* fallbackFace(std::string_view family, std::u32string_view characters) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, std::u32string>, const Font*> chosen;
  std::lock_guard lock(mutex);
  auto key = std::pair{std::string(family), std::u32string(characters)};
  if (auto it = chosen.find(key); it != chosen.end()) return it->second;
  const Font* face = firstFaceWithAll(family, characters);
  // Null results are kept too, so a group no font covers is not searched again.
  chosen.emplace(std::move(key), face);
  return face;
}

}  // namespace lumora
