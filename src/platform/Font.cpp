#include "platform/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Canvas.h"

namespace lumora {

namespace {

// Made on first use by the static's one-time initialisation and never released; the assert checks
// only in builds without NDEBUG.
FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    const FT_Error error = FT_Init_FreeType(&l);
    assert(error == 0 && "FreeType starts");
    (void)error;
    return l;
  }();
  return lib;
}

// Case-insensitive ASCII comparison; the four-iterator std::equal also requires equal lengths, so
// "arial" matches "Arial" but not "Arial Bold".
bool sameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

// Families whose metrics match a requested one, so that text takes the same room.
bool acceptable(std::string_view requested, std::string_view found) {
  struct Alias { const char* name; const char* standIn; };
  static const Alias aliases[] = {
      {"Times New Roman", "Liberation Serif"}, {"Times New Roman", "Tinos"},
      {"Arial", "Liberation Sans"},            {"Courier New", "Liberation Mono"},
  };
  // Exact family first; the table is one-way, so asking for Arial accepts Liberation Sans, but
  // asking for Liberation Sans never accepts Arial.
  if (sameName(requested, found)) return true;
  for (const Alias& a : aliases)
    if (sameName(requested, a.name) && sameName(found, a.standIn)) return true;
  return false;
}

// Asks fontconfig for the family; returns the file and the matched family,
// or nothing when neither it nor a stand-in is installed.
std::optional<std::pair<std::string, std::string>> locate(const std::string& family) {
  FcInit();
  // fontconfig always picks its closest installed font, which may belong to any family, so
  // acceptable() decides afterwards whether the match counts.
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file, found;
  if (match) {
    FcChar8* s = nullptr;
    // The strings point into match, so they are copied before match is destroyed below.
    if (FcPatternGetString(match, FC_FILE, 0, &s) == FcResultMatch) file = reinterpret_cast<char*>(s);
    if (FcPatternGetString(match, FC_FAMILY, 0, &s) == FcResultMatch) found = reinterpret_cast<char*>(s);
    FcPatternDestroy(match);
  }
  if (file.empty() || !acceptable(family, found)) return std::nullopt;
  return std::pair{file, found};
}

std::mutex& cacheMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, std::unique_ptr<Font>, std::less<>>& cache() {
  static std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
  return fonts;
}

// Decodes one UTF-8 sequence; malformed bytes count as U+FFFD.
char32_t nextCodePoint(std::string_view s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace

Result Font::load(std::string_view family) {
  std::lock_guard lock(cacheMutex());
  // The lock is held across lookup and opening, so two threads cannot both open the same family;
  // the key is the requested name, not the family found.
  if (cache().contains(family)) return {};
  const auto located = locate(std::string(family));
  FT_Face face = nullptr;
  if (!located || FT_New_Face(library(), located->first.c_str(), 0, &face) != 0)
    return failed(Failure::FontMissing, std::string(family));
  // The Font takes over the face and releases it with FT_Done_Face when the map entry goes.
  cache().emplace(std::string(family), std::make_unique<Font>(face, located->second));
  return {};
}

const Font& Font::forName(std::string_view family) {
  // load succeeds at once for a cached family; the map holds unique_ptrs, so the returned
  // reference stays valid after the lock is released.
  if (!load(family)) {
    std::fprintf(stderr, "lumora: the font \"%.*s\" was not loaded at start-up\n", static_cast<int>(family.size()),
                 family.data());
    std::abort();
  }
  std::lock_guard lock(cacheMutex());
  return *cache().find(family)->second;
}

Font::Font(void* face, const std::string& family) : face_(face), family_(family) {}

Font::~Font() { FT_Done_Face(static_cast<FT_Face>(face_)); }

namespace {
// 12 points gives 768.
long sizeOf(float points) { return std::lround(points * 64.0f); }  // 26.6 fixed point
}  // namespace

void Font::setSize(long size) const {
  if (size == currentSize_) return;
  // At 96 dpi a 12-point size is 16 pixels per em.
  FT_Set_Char_Size(static_cast<FT_Face>(face_), 0, static_cast<FT_F26Dot6>(size), 96, 96);
  currentSize_ = size;
}

int Font::lineHeightPx(float points) const {
  setSize(sizeOf(points));
  // Height is in 26.6 pixels; the shift truncates to whole pixels.
  return static_cast<int>(static_cast<FT_Face>(face_)->size->metrics.height >> 6);
}

const Font::Glyph* Font::glyph(char32_t codePoint, long size) const {
  // Code point in the high 32 bits, size in the low 32, so one letter at two sizes has two
  // entries.
  const std::uint64_t key = (static_cast<std::uint64_t>(codePoint) << 32) | static_cast<std::uint32_t>(size);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  FT_Face face = static_cast<FT_Face>(face_);
  setSize(size);
  // A glyph that fails to load is not cached, so it is tried again on every request; monochrome
  // bitmaps hold one bit per pixel, most significant bit first.
  if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) return nullptr;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  Glyph g;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.advance = static_cast<int>(slot->advance.x >> 6);
  for (unsigned row = 0; row < bm.rows; ++row) {
    const unsigned char* bits = bm.buffer + static_cast<long>(row) * bm.pitch;
    // Column 10 reads byte 1 with mask 0x20.
    auto set = [&](unsigned col) { return (bits[col >> 3] & (0x80 >> (col & 7))) != 0; };
    // A row byte 0b01110000 of width 8 gives the run {row, 1, 4}.
    for (unsigned col = 0; col < bm.width;) {
      if (!set(col)) { ++col; continue; }
      const unsigned from = col;
      while (col < bm.width && set(col)) ++col;
      g.runs.push_back({static_cast<int>(row), static_cast<int>(from), static_cast<int>(col)});
    }
  }
  // Elements of an unordered_map keep their addresses when later insertions rehash, so returned
  // pointers stay valid.
  return &glyphs_.emplace(key, std::move(g)).first->second;
}

int Font::draw(Canvas& canvas, std::string_view utf8, int penX, int top, float points, Colour c) const {
  const long size = sizeOf(points);
  setSize(size);
  const int baseline = top + static_cast<int>(static_cast<FT_Face>(face_)->size->metrics.ascender >> 6);
  int pen = penX;
  for (size_t i = 0; i < utf8.size();) {
    const Glyph* g = glyph(nextCodePoint(utf8, i), size);
    // A code point with no glyph is skipped without moving the pen.
    if (!g) continue;
    const int x0 = pen + g->left, y0 = baseline - g->top;
    for (const Glyph::Run& run : g->runs)
      for (int x = x0 + run.from; x < x0 + run.to; ++x)
        if (canvas.inside(x, y0 + run.row)) canvas.setPixel(x, y0 + run.row, c);
    pen += g->advance;
  }
  // Returns the advance in pixels, including the part clipped off the canvas.
  return pen - penX;
}

}  // namespace lumora
