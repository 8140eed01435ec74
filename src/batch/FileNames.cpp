#include "batch/FileNames.h"

#include <algorithm>
#include <array>

#include "platform/TextCodes.h"

namespace lumora {

namespace {

constexpr std::size_t kMostStemBytes = 120;  // with "-NNNN" and ".png" well inside 255
constexpr std::string_view kEmptyStem = "greeting";

// Characters that look like a separator or show nothing.
bool unsafeAboveAscii(char32_t c) {
  return (c >= 0x80 && c <= 0xA0) ||      // C1 controls, no-break space
         c == 0xAD ||                     // soft hyphen
         (c >= 0x2000 && c <= 0x200F) ||  // spaces, zero widths, direction marks
         (c >= 0x2028 && c <= 0x202F) ||  // separators, embeddings
         (c >= 0x205F && c <= 0x206F) ||  // invisible operators, isolates
         c == 0x2044 || c == 0x2215 ||    // fraction and division slashes
         c == 0x29F8 || c == 0x3000 ||    // big solidus, ideographic space
         c == 0xFEFF || c == 0xFF0F ||    // byte-order mark, full-width solidus
         c >= 0xFFF0;                     // specials, and beyond
}

bool safeAscii(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

bool isDeviceName(const std::string& stem) {
  std::string base = stem.substr(0, stem.find('.'));
  std::transform(base.begin(), base.end(), base.begin(), [](unsigned char c) { return std::toupper(c); });
  static const std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
  if (std::find(kDevices.begin(), kDevices.end(), base) != kDevices.end()) return true;
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' && base[3] <= '9';
}

void dropSeparatorsAtTheEnd(std::string& stem) {
  while (!stem.empty() && (stem.back() == '-' || stem.back() == '.')) stem.pop_back();
}

}  // namespace

std::string safeFileStem(std::string_view name) {
  const std::string normalised = normalisedName(name);
  std::string stem;
  const auto dash = [&stem] {
    if (!stem.empty() && stem.back() != '-') stem += '-';
  };
  for (std::size_t i = 0; i < normalised.size();) {
    const Utf8Character c = characterAt(normalised, i);
    const std::string_view bytes = std::string_view(normalised).substr(i, c.bytes);
    i += c.bytes;
    if (!c.wellFormed || (c.codePoint < 0x80 && !safeAscii(bytes[0])) || unsafeAboveAscii(c.codePoint)) {
      dash();
    } else if (stem.size() + bytes.size() <= kMostStemBytes) {
      if (!(stem.empty() && bytes[0] == '.')) stem += bytes;
    } else {
      break;
    }
  }
  dropSeparatorsAtTheEnd(stem);
  if (stem.empty()) return std::string(kEmptyStem);
  if (isDeviceName(stem)) {
    // Windows takes "CON.txt" for CON as well: the mark goes before the dot,
    // and the stem stays within its length.
    stem.insert(std::min(stem.find('.'), stem.size()), "_");
    while (stem.size() > kMostStemBytes) stem.resize(stem.size() - lastCharacter(stem).size());
    dropSeparatorsAtTheEnd(stem);
  }
  return stem;
}

std::string PictureFileNames::nameFor(std::string_view friendName) {
  const std::string stem = safeFileStem(friendName);
  for (int n = 1;; ++n) {
    const std::string name = (n == 1 ? stem : stem + "-" + std::to_string(n)) + extension_;
    if (taken_.insert(caseFolded(name)).second) return name;
  }
}

}  // namespace lumora
