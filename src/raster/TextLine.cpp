#include "raster/TextLine.h"

#include <fribidi.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>
#include <raqm.h>
#include <utf8proc.h>

#include <cmath>
#include <memory>
#include <utility>

#include "raster/Font.h"
#include "raster/FontFallback.h"
#include "platform/TextCodes.h"

namespace lumora {

namespace {

// A letter with its marks, or an emoji sequence: characters drawn together.
struct Cluster {
  std::size_t from = 0, to = 0;  // bytes of the line's text
  std::u32string characters;
  bool plain = false;            // drawn glyph by glyph in the line's own face
  const Font* face = nullptr;    // the face that draws it
};

std::string withMalformedBytesReplaced(std::string_view utf8) {
  std::string text;
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Character c = characterAt(utf8, i);
    text += c.wellFormed ? utf8.substr(i, c.bytes) : std::string_view("\uFFFD");
    i += c.bytes;
  }
  return text;
}

// Extended grapheme clusters of a well-formed text.
std::vector<Cluster> clustersOf(const std::string& text) {
  std::vector<Cluster> clusters;
  utf8proc_int32_t state = 0, previous = -1;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Character c = characterAt(text, i);
    const auto codePoint = static_cast<utf8proc_int32_t>(c.codePoint);
    if (previous < 0 || utf8proc_grapheme_break_stateful(previous, codePoint, &state)) clusters.push_back({i, i, {}});
    clusters.back().characters += c.codePoint;
    i += c.bytes;
    clusters.back().to = i;
    previous = codePoint;
  }
  return clusters;
}

// Embedding levels of the characters, the line running left to right: 0
// where a character stays in its place, above 0 where it is reordered.
std::vector<FriBidiLevel> embeddingLevels(const std::u32string& characters) {
  const auto n = static_cast<FriBidiStrIndex>(characters.size());
  const auto* text = reinterpret_cast<const FriBidiChar*>(characters.data());
  std::vector<FriBidiCharType> types(characters.size());
  std::vector<FriBidiBracketType> brackets(characters.size());
  std::vector<FriBidiLevel> levels(characters.size());
  fribidi_get_bidi_types(text, n, types.data());
  fribidi_get_bracket_types(text, n, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_LTR;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0)
    levels.assign(levels.size(), 0);  // FriBidi out of memory: the line left to right as it stands
  return levels;
}

// Scripts whose letters stand alone, without joining or reordering.
bool letterByLetter(char32_t c) {
  switch (hb_unicode_script(hb_unicode_funcs_get_default(), c)) {
    case HB_SCRIPT_COMMON:
    case HB_SCRIPT_INHERITED:
    case HB_SCRIPT_LATIN:
    case HB_SCRIPT_GREEK:
    case HB_SCRIPT_CYRILLIC:
      return true;
    default:
      return false;
  }
}

int lackedBy(const Font& face, std::u32string_view characters) {
  int lacked = 0;
  for (char32_t c : characters) lacked += !invisibleCharacter(c) && !face.hasCharacter(c);
  return lacked;
}

}  // namespace

// Builds a line: its clusters, the face of each, then the pieces in order.
class TextLineBuilder {
 public:
  explicit TextLineBuilder(TextLine& line) : line_(line) {}

  void build() {
    std::vector<Cluster> clusters = clustersOf(line_.text_);
    markPlainClusters(clusters);
    for (std::size_t first = 0; first < clusters.size();) {
      std::size_t end = first;
      while (end < clusters.size() && clusters[end].plain == clusters[first].plain) ++end;
      if (clusters[first].plain)
        addPlainPiece(clusters[first].from, clusters[end - 1].to);
      else
        addShapedPiece(clusters, first, end);
      first = end;
    }
  }

 private:
  // Plain: every character in the line's face, of a script drawn letter by
  // letter, and in its place left to right; no emoji asked for.
  void markPlainClusters(std::vector<Cluster>& clusters) const {
    std::u32string characters;
    for (const Cluster& c : clusters) characters += c.characters;
    const std::vector<FriBidiLevel> levels = embeddingLevels(characters);
    std::size_t k = 0;
    for (Cluster& cluster : clusters) {
      cluster.plain = !asksForEmoji(cluster.characters);
      for (char32_t c : cluster.characters)
        cluster.plain = cluster.plain && levels[k++] == 0 && letterByLetter(c) && line_.face_.hasCharacter(c);
    }
  }

  void addPlainPiece(std::size_t from, std::size_t to) {
    const std::string_view text = std::string_view(line_.text_).substr(from, to - from);
    line_.pieces_.push_back({false, from, to, line_.width_});
    line_.width_ += line_.face_.advancePx(text, line_.points_);
    noteFamily(line_.face_);
  }

  // The line's own face where it has every character (and no emoji is asked
  // for), else the face fontconfig finds; with none, the face of the first
  // character, and what that face lacks is counted as missing.
  const Font* faceFor(const Cluster& cluster) {
    const Font& own = line_.face_;
    if (lackedBy(own, cluster.characters) == 0 && !asksForEmoji(cluster.characters)) return &own;
    if (const Font* face = fallbackFace(own.family(), cluster.characters)) return face;
    const Font* face = fallbackFace(own.family(), std::u32string_view(cluster.characters).substr(0, 1));
    if (!face) face = &own;
    line_.missing_ += lackedBy(*face, cluster.characters);
    return face;
  }

  // One run through raqm, its glyphs placed from the line's current width.
  void addShapedPiece(std::vector<Cluster>& clusters, std::size_t first, std::size_t end) {
    const std::size_t from = clusters[first].from, to = clusters[end - 1].to;
    const std::unique_ptr<raqm_t, decltype(&raqm_destroy)> rq(raqm_create(), &raqm_destroy);
    raqm_set_text_utf8(rq.get(), line_.text_.data() + from, to - from);
    raqm_set_par_direction(rq.get(), RAQM_DIRECTION_LTR);
    raqm_set_freetype_load_flags(rq.get(), FT_LOAD_TARGET_MONO);
    std::vector<std::pair<FT_Face, const Font*>> faces;
    for (std::size_t k = first; k < end; ++k) {
      Cluster& cluster = clusters[k];
      cluster.face = faceFor(cluster);
      noteFamily(*cluster.face);
      const auto sized = static_cast<FT_Face>(cluster.face->sizedFace(line_.points_));
      faces.emplace_back(sized, cluster.face);
      raqm_set_freetype_face_range(rq.get(), sized, cluster.from - from, cluster.to - cluster.from);
    }
    std::size_t count = 0;
    const raqm_glyph_t* glyphs = raqm_layout(rq.get()) ? raqm_get_glyphs(rq.get(), &count) : nullptr;

    line_.pieces_.push_back({true, line_.glyphs_.size(), line_.glyphs_.size() + count, line_.width_});
    long pen = 0;  // 26.6 pixels from the piece's start
    for (std::size_t k = 0; k < count; ++k) {
      const raqm_glyph_t& g = glyphs[k];
      const Font* face = faces.front().second;
      for (const auto& [ftFace, font] : faces)
        if (ftFace == g.ftface) face = font;
      const double scale = face->colour() ? colourScale(*face) : 1.0;
      line_.glyphs_.push_back({face, g.index, from + g.cluster,
                               line_.width_ + static_cast<int>(std::lround((pen + g.x_offset * scale) / 64.0)),
                               static_cast<int>(std::lround(g.y_offset * scale / 64.0)), scale});
      pen += std::lround(g.x_advance * scale);
    }
    line_.width_ += static_cast<int>(std::lround(pen / 64.0));
  }

  // A colour face's fixed size scaled to the height of the line.
  double colourScale(const Font& face) const {
    return static_cast<double>(line_.face_.lineHeightPx(line_.points_)) / face.fixedLineHeightPx();
  }

  void noteFamily(const Font& face) {
    if (!face.pinned()) line_.systemFaces_ = true;
    for (const std::string& family : line_.families_)
      if (family == face.family()) return;
    line_.families_.push_back(face.family());
  }

  TextLine& line_;
};

TextLine::TextLine(const Font& face, std::string_view utf8, float points)
    : face_(face), points_(points), text_(withMalformedBytesReplaced(utf8)) {
  TextLineBuilder(*this).build();
}

void TextLine::draw(Canvas& canvas, int penX, int top, Colour c) const {
  const int baseline = top + face_.ascenderPx(points_);
  for (const Piece& piece : pieces_) {
    if (!piece.shaped) {
      face_.draw(canvas, std::string_view(text_).substr(piece.from, piece.to - piece.from), penX + piece.x, top,
                 points_, c);
      continue;
    }
    for (std::size_t k = piece.from; k < piece.to; ++k) {
      const ShapedGlyph& g = glyphs_[k];
      g.face->drawGlyph(canvas, g.index, penX + g.x, baseline - g.y, points_, g.scale, c);
    }
  }
}

}  // namespace lumora
