/*
 * Decodes UTF-8 one character at a time with utf8proc, treating each malformed byte as a one-byte
 * character, and every function here steps through text by characterAt. Normalising splits the
 * text at malformed bytes, runs each well-formed stretch through utf8proc_map in NFC (with case
 * folding when asked), and copies the bytes between them unchanged. Codes map ASCII to itself, the
 * Windows-1250 table's characters to 128 plus their index, and anything else into the range above
 * 255.
 */
#include "platform/TextCodes.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

namespace lumora {

namespace {

// The characters of Windows-1250's bytes 128 to 255; 0 where the code page
// leaves a byte undefined. Bytes 0 to 127 are ASCII.
constexpr char32_t kWindows1250High[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Codes of characters outside the code page: above its 256 codes, and below
// 32768 so that they fit a 16-bit entry.
constexpr char32_t kOwnCodeBase = 256, kOwnCodeSpan = 32512;

// Searches the table linearly: U+010C sits at index 104, so its code is 232. The table's zeros
// never match, since code point 0 returns at the ASCII test. Code points 32512 apart share a code:
// U+0100 and U+8000 both give 512.
int codeOf(char32_t codePoint) {
  if (codePoint < 128) return static_cast<int>(codePoint);
  for (int k = 0; k < 128; ++k)
    if (kWindows1250High[k] == codePoint) return 128 + k;
  return static_cast<int>(kOwnCodeBase + codePoint % kOwnCodeSpan);
}

// A well-formed stretch in NFC (utf8proc allocates the result with malloc),
// and with the further options given.
std::string normalisedStretch(std::string_view utf8, int options) {
  // Normalisation does not reach across a malformed byte, because each stretch is mapped on its
  // own.
  utf8proc_uint8_t* result = nullptr;
  const utf8proc_ssize_t length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                                               static_cast<utf8proc_ssize_t>(utf8.size()), &result,
                                               static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | options));
  // Frees utf8proc's malloc'd buffer on either return.
  const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(result, &std::free);
  if (length < 0) return std::string(utf8);  // only on memory exhaustion: the stretch is well-formed
  return std::string(reinterpret_cast<const char*>(result), static_cast<std::size_t>(length));
}

}  // namespace

Utf8Character characterAt(std::string_view utf8, std::size_t offset) {
  // A negative result from utf8proc_iterate means an invalid sequence, and 0 means no bytes left.
  // Both give one malformed byte, so callers always advance; callers pass an offset below the
  // size.
  utf8proc_int32_t codePoint = -1;
  const utf8proc_ssize_t bytes = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data() + offset),
                                                  static_cast<utf8proc_ssize_t>(utf8.size() - offset), &codePoint);
  if (bytes <= 0) return {0, 1, false};
  return {static_cast<char32_t>(codePoint), static_cast<std::size_t>(bytes), true};
}

namespace {

// Each well-formed stretch in NFC with the options, the malformed bytes
// between them as they are.
std::string normalisedText(std::string_view utf8, int options) {
  // For example, "a", the byte 0xFF and "b" give NFC("a"), the raw 0xFF, then NFC("b"). A text
  // with no malformed byte is one stretch, mapped at the end.
  std::string out;
  std::size_t stretchStart = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Character c = characterAt(utf8, i);
    if (!c.wellFormed) {
      out += normalisedStretch(utf8.substr(stretchStart, i - stretchStart), options);
      out += utf8[i];
      // A malformed character is always one byte long, so the next stretch starts right after it.
      stretchStart = i + 1;
    }
    i += c.bytes;
  }
  return out + normalisedStretch(utf8.substr(stretchStart), options);
}

}  // namespace

std::string normalisedName(std::string_view utf8) { return normalisedText(utf8, 0); }

std::string caseFolded(std::string_view utf8) { return normalisedText(utf8, UTF8PROC_CASEFOLD); }

std::vector<int> characterCodes(std::string_view utf8) {
  std::vector<int> codes;
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Character c = characterAt(utf8, i);
    // A malformed byte and a real "?" get the same code, 63, so the codes alone cannot tell them
    // apart.
    codes.push_back(c.wellFormed ? codeOf(c.codePoint) : kMalformedCode);
    i += c.bytes;
  }
  return codes;
}

// An empty text gives true.
bool isUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Character c = characterAt(bytes, i);
    if (!c.wellFormed) return false;
    i += c.bytes;
  }
  return true;
}

std::size_t characterCount(std::string_view utf8) {
  std::size_t count = 0;
  // Each malformed byte counts as one character.
  for (std::size_t i = 0; i < utf8.size(); i += characterAt(utf8, i).bytes) ++count;
  return count;
}

std::string_view lastCharacter(std::string_view utf8) {
  std::size_t last = 0;
  // Ends holding the start of the final character. It stays 0 for an empty text, so substr then
  // gives the empty view.
  for (std::size_t i = 0; i < utf8.size(); i += characterAt(utf8, i).bytes) last = i;
  return utf8.substr(last);
}

}  // namespace lumora
