/*
 * Loads FreeType faces and draws text onto a Canvas, as aliased monochrome glyphs or as colour
 * bitmap glyphs scaled from the face's fixed size. Faces live in two process-wide maps guarded by
 * one mutex: pinned families keyed by name, and fallback faces keyed by file and face index. Each
 * Font owns its FT_Face and frees it when destroyed. Every render first goes through setSize,
 * which remembers the last size set on the face. The rendered glyph is then cached by code point
 * or glyph index and by size or scale, so draw and advancePx measure from the same glyphs.
 */
#include "raster/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <stb_image_resize.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "raster/Canvas.h"
#include "raster/PinnedFaces.h"
#include "platform/TextCodes.h"
#include "raster/RasterFailures.h"

namespace lumora {

namespace {

// The load flags of every monochrome glyph.
constexpr FT_Int32 kMonochrome = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME;

FT_Library library() {
  // A function-local static is initialised once even when several threads call at the same time.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    const FT_Error error = FT_Init_FreeType(&l);
    // The assert is compiled out when NDEBUG is defined, and the error is then ignored.
    assert(error == 0 && "FreeType starts");
    (void)error;
    return l;
  }();
  return lib;
}

std::mutex& cacheMutex() {
  static std::mutex mutex;
  return mutex;
}

// std::less<> allows find and contains with a string_view key without building a std::string.
std::map<std::string, std::unique_ptr<Font>, std::less<>>& cache() {
  static std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
  return fonts;
}

// The character at byte i, i moved past it; a malformed byte is U+FFFD.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const Utf8Character c = characterAt(s, i);
  i += c.bytes;
  return c.wellFormed ? c.codePoint : 0xFFFD;
}

// Faces fontconfig offers for characters a family lacks, by file and index;
// nullptr for a file that could not be read.
std::map<std::string, std::unique_ptr<Font>, std::less<>>& fallbackCache() {
  static std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
  return fonts;
}

// FreeType's 26.6 format counts 64ths of a point: 12 points becomes 768.
long sizeOf(float points) { return std::lround(points * 64.0f); }  // 26.6 fixed point

}  // namespace

Result Font::load(std::string_view family) {
  // The lock is held through loading, so a second thread asking for the same family waits, then
  // finds it cached.
  std::lock_guard lock(cacheMutex());
  if (cache().contains(family)) return {};
  const PinnedFace* pinned = pinnedFaceOf(family);
  if (!pinned) return failed(RasterFailure::FontMissing, std::string(family));
  const std::string file = (facesFolder() / pinned->file).string();
  FT_Face face = nullptr;
  if (FT_New_Face(library(), file.c_str(), 0, &face) != 0) return failed(RasterFailure::FaceFileUnreadable, file);
  // Keyed by the name asked for; the Font keeps the family name FreeType reads from the file.
  cache().emplace(std::string(family), std::make_unique<Font>(face, face->family_name, true));
  return {};
}

const Font* Font::forName(std::string_view family) {
  if (!load(family)) return nullptr;
  std::lock_guard lock(cacheMutex());
  // Nothing in this file erases from the cache, so after a successful load the find lands on an
  // entry.
  return cache().find(family)->second.get();
}

const Font* Font::forFile(const std::string& path, int index, const std::string& family) {
  std::lock_guard lock(cacheMutex());
  // One font file can hold several faces, so the index is part of the key, as in "path#1".
  const std::string key = path + "#" + std::to_string(index);
  if (auto it = fallbackCache().find(key); it != fallbackCache().end()) return it->second.get();
  FT_Face face = nullptr;
  std::unique_ptr<Font> font;
  // On failure a null pointer is cached, so an unreadable file is not opened again and later calls
  // return nullptr at once.
  if (FT_New_Face(library(), path.c_str(), index, &face) == 0) font = std::make_unique<Font>(face, family);
  return fallbackCache().emplace(key, std::move(font)).first->second.get();
}

Font::Font(void* face, const std::string& family, bool pinned) : face_(face), family_(family), pinned_(pinned) {}

Font::~Font() { FT_Done_Face(static_cast<FT_Face>(face_)); }

// A colour bitmap face has fixed sizes only: it keeps its largest, the
// sharpest to scale down from.
void Font::setSize(long size) const {
  // currentSize_ starts at -1, so the first call always sets a size.
  if (size == currentSize_) return;
  const FT_Face face = static_cast<FT_Face>(face_);
  if (FT_IS_SCALABLE(face)) {
    // At 96 dots per inch, 12 points gives a 16 pixel em.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size), 96, 96);
  } else if (face->num_fixed_sizes > 0) {
    // For a face with only fixed sizes, the size asked for is ignored and the tallest strike is
    // chosen.
    int largest = 0;
    for (int k = 1; k < face->num_fixed_sizes; ++k)
      if (face->available_sizes[k].height > face->available_sizes[largest].height) largest = k;
    FT_Select_Size(face, largest);
  }
  currentSize_ = size;
}

int Font::lineHeightPx(float points) const {
  setSize(sizeOf(points));
  // Metrics are in 26.6 units; shifting by 6 drops the fraction to whole pixels.
  return static_cast<int>(static_cast<FT_Face>(face_)->size->metrics.height >> 6);
}

int Font::ascenderPx(float points) const {
  setSize(sizeOf(points));
  return static_cast<int>(static_cast<FT_Face>(face_)->size->metrics.ascender >> 6);
}

bool Font::hasCharacter(char32_t codePoint) const {
  return FT_Get_Char_Index(static_cast<FT_Face>(face_), codePoint) != 0;
}

bool Font::colour() const {
  const FT_Face face = static_cast<FT_Face>(face_);
  // Only colour bitmap faces count; a scalable face with colour is drawn in monochrome.
  return FT_HAS_COLOR(face) && !FT_IS_SCALABLE(face);
}

// Any size works here: for a colour bitmap face setSize picks the tallest strike whatever the
// value.
int Font::fixedLineHeightPx() const { return lineHeightPx(0); }

void* Font::sizedFace(float points) const {
  setSize(sizeOf(points));
  return face_;
}

const Font::Glyph* Font::glyph(char32_t codePoint, long size) const {
  // Code point in the high 32 bits, 26.6 size in the low 32.
  const std::uint64_t key = (static_cast<std::uint64_t>(codePoint) << 32) | static_cast<std::uint32_t>(size);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  FT_Face face = static_cast<FT_Face>(face_);
  setSize(size);
  // A failed load caches nothing, so the next request tries again.
  if (FT_Load_Char(face, codePoint, kMonochrome) != 0) return nullptr;
  // unordered_map nodes do not move on rehash, so the returned pointer lasts as long as the Font.
  return &glyphs_.emplace(key, monochromeGlyph(face->glyph)).first->second;
}

const Font::Glyph* Font::glyphByIndex(unsigned index, long size) const {
  const std::uint64_t key = (static_cast<std::uint64_t>(index) << 32) | static_cast<std::uint32_t>(size);
  if (auto it = indexGlyphs_.find(key); it != indexGlyphs_.end()) return &it->second;
  FT_Face face = static_cast<FT_Face>(face_);
  setSize(size);
  if (FT_Load_Glyph(face, index, kMonochrome) != 0) return nullptr;
  return &indexGlyphs_.emplace(key, monochromeGlyph(face->glyph)).first->second;
}

Font::Glyph Font::monochromeGlyph(void* glyphSlot) {
  const FT_GlyphSlot slot = static_cast<FT_GlyphSlot>(glyphSlot);
  const FT_Bitmap& bm = slot->bitmap;
  Glyph g;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.advance = static_cast<int>(slot->advance.x >> 6);
  for (unsigned row = 0; row < bm.rows; ++row) {
    const unsigned char* bits = bm.buffer + static_cast<long>(row) * bm.pitch;
    // Monochrome rows pack 8 pixels per byte, high bit first. Column 10 is byte 1, mask 0x20.
    auto set = [&](unsigned col) { return (bits[col >> 3] & (0x80 >> (col & 7))) != 0; };
    // Consecutive set pixels become one run: a row byte 0b01110000 gives {row, 1, 4}.
    for (unsigned col = 0; col < bm.width;) {
      if (!set(col)) { ++col; continue; }
      const unsigned from = col;
      while (col < bm.width && set(col)) ++col;
      g.runs.push_back({static_cast<int>(row), static_cast<int>(from), static_cast<int>(col)});
    }
  }
  return g;
}

// The glyph in colour, scaled with a box filter over its premultiplied pixels.
const Font::ColourGlyph* Font::colourGlyph(unsigned index, double scale) const {
  // The scale goes into the key in 16.16 fixed point (0.5 becomes 32768); scales that round alike
  // share one entry.
  const std::uint64_t key = (static_cast<std::uint64_t>(index) << 32) | static_cast<std::uint32_t>(std::lround(scale * 65536));
  if (auto it = colourGlyphs_.find(key); it != colourGlyphs_.end()) return &it->second;
  FT_Face face = static_cast<FT_Face>(face_);
  // Selects the face's tallest fixed strike, the one every colour glyph is scaled from.
  setSize(0);
  if (FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0) return nullptr;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  // Anything but a non-empty BGRA bitmap yields nullptr, and nothing is cached.
  if (bm.pixel_mode != FT_PIXEL_MODE_BGRA || bm.width == 0 || bm.rows == 0) return nullptr;

  std::vector<std::uint8_t> source(static_cast<std::size_t>(bm.width) * bm.rows * 4);
  for (unsigned row = 0; row < bm.rows; ++row)
    for (unsigned col = 0; col < bm.width; ++col) {
      const unsigned char* bgra = bm.buffer + static_cast<long>(row) * bm.pitch + col * 4;
      std::uint8_t* rgba = &source[(static_cast<std::size_t>(row) * bm.width + col) * 4];
      // FreeType stores blue first; swapping B and R gives the RGBA order the resizer and paint
      // read.
      rgba[0] = bgra[2], rgba[1] = bgra[1], rgba[2] = bgra[0], rgba[3] = bgra[3];
    }
  ColourGlyph g;
  // At least one pixel each way: 136 pixels at scale 0.2 rounds to 27.
  g.width = std::max(1, static_cast<int>(std::lround(bm.width * scale)));
  g.height = std::max(1, static_cast<int>(std::lround(bm.rows * scale)));
  g.left = static_cast<int>(std::lround(slot->bitmap_left * scale));
  g.top = static_cast<int>(std::lround(slot->bitmap_top * scale));
  g.rgba.resize(static_cast<std::size_t>(g.width) * g.height * 4);
  // Four channels with alpha at index 3, already premultiplied. Strides of 0 mean tightly packed
  // rows, and the linear colour space does no sRGB conversion.
  stbir_resize_uint8_generic(source.data(), static_cast<int>(bm.width), static_cast<int>(bm.rows), 0, g.rgba.data(),
                             g.width, g.height, 0, 4, 3, STBIR_FLAG_ALPHA_PREMULTIPLIED, STBIR_EDGE_CLAMP,
                             STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR, nullptr);
  return &colourGlyphs_.emplace(key, std::move(g)).first->second;
}

void Font::paint(Canvas& canvas, const Glyph& g, int x, int baseline, Colour c) {
  // Glyph top is measured up from the baseline, so it is subtracted on a canvas whose rows grow
  // downward.
  const int x0 = x + g.left, y0 = baseline - g.top;
  for (const Glyph::Run& run : g.runs)
    for (int px = x0 + run.from; px < x0 + run.to; ++px)
      if (canvas.inside(px, y0 + run.row)) canvas.setPixel(px, y0 + run.row, c);
}

// Premultiplied colour over the canvas: out = glyph + canvas * (1 - alpha).
void Font::paint(Canvas& canvas, const ColourGlyph& g, int x, int baseline) {
  const int x0 = x + g.left, y0 = baseline - g.top;
  for (int row = 0; row < g.height; ++row)
    for (int col = 0; col < g.width; ++col) {
      const std::uint8_t* rgba = &g.rgba[(static_cast<std::size_t>(row) * g.width + col) * 4];
      if (rgba[3] == 0 || !canvas.inside(x0 + col, y0 + row)) continue;
      const Colour under = canvas.pixel(x0 + col, y0 + row);
      auto over = [&](int channel, int shift) {
        // Rounded integer form of src + dst × (255 − a) / 255. Glyph red 100 at alpha 128 over
        // canvas red 200 gives 100 + 100 = 200.
        return std::min(255, rgba[channel] + (((under >> shift) & 0xFF) * (255 - rgba[3]) + 127) / 255);
      };
      // Red goes in the low byte and blue at bit 16; the byte above them stays zero.
      canvas.setPixel(x0 + col, y0 + row, over(0, 0) | over(1, 8) << 8 | over(2, 16) << 16);
    }
}

void Font::drawGlyph(Canvas& canvas, unsigned index, int x, int baseline, float points, double scale, Colour c) const {
  // A colour face ignores points and c; a monochrome face ignores scale.
  if (colour()) {
    if (const ColourGlyph* g = colourGlyph(index, scale)) paint(canvas, *g, x, baseline);
  } else if (const Glyph* g = glyphByIndex(index, sizeOf(points))) {
    paint(canvas, *g, x, baseline, c);
  }
}

int Font::draw(Canvas& canvas, std::string_view utf8, int penX, int top, float points, Colour c) const {
  const long size = sizeOf(points);
  // The cells' top edge plus the ascender gives the baseline every glyph is placed on.
  const int baseline = top + ascenderPx(points);
  int pen = penX;
  for (std::size_t i = 0; i < utf8.size();) {
    // Each code point maps straight to its glyph: no shaping or kerning on this path.
    const Glyph* g = glyph(nextCodePoint(utf8, i), size);
    // A character the face cannot load is skipped without moving the pen; nextCodePoint has
    // already moved i past it.
    if (!g) continue;
    paint(canvas, *g, pen, baseline, c);
    pen += g->advance;
  }
  return pen - penX;
}

int Font::advancePx(std::string_view utf8, float points) const {
  const long size = sizeOf(points);
  int advance = 0;
  for (std::size_t i = 0; i < utf8.size();)
    if (const Glyph* g = glyph(nextCodePoint(utf8, i), size)) advance += g->advance;
  return advance;
}

}  // namespace lumora
