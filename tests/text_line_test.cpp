// Lines of text in any script, on the packaged fonts: what each script is
// drawn with, the direction and the joining of its letters, colour emoji, and
// text the line's own face draws exactly as it always has been drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "raster/Canvas.h"
#include "raster/Font.h"
#include "raster/TextLine.h"
#include "session/PictureSizes.h"

namespace lumora {
namespace {

constexpr Colour kWhite = 0xFFFFFF, kBlue = 0xFF0000;
constexpr float kPoints = 14;  // the greeting line's size

const Font& lineFace() { return *Font::forName(kDefaultFontName); }

// White, one unit per pixel, as wide as the picture and a line and a half high.
class LineCanvas : public Canvas {
 public:
  LineCanvas() : Canvas(kPictureWidthPx, 32, kPictureWidthPx - 1, 31) { setBackColor(kWhite); }

  bool sameColumns(const LineCanvas& other, int from, int to) const {
    for (int y = 0; y < heightPx(); ++y)
      for (int x = from; x < to; ++x)
        if (pixel(x, y) != other.pixel(x, y)) return false;
    return true;
  }
};

TEST(TextLineTest, EveryScriptOfTheNamesIsDrawnWithItsOwnGlyphs) {
  struct Case {
    const char* name;
    std::vector<std::string> families;  // in order of first use
  } cases[] = {
      {"张伟", {"DejaVu Sans", "Noto Sans CJK JP"}},
      {"김민준", {"DejaVu Sans", "Noto Sans CJK JP"}},
      {"محمد علي", {"DejaVu Sans"}},  // the line's face has Arabic and its joining forms
      {"שלום", {"DejaVu Sans"}},
      {"नमस्ते", {"DejaVu Sans", "Noto Sans Devanagari"}},
      {"🎄", {"DejaVu Sans", "Noto Color Emoji"}},
      {"❤\uFE0F", {"DejaVu Sans", "Noto Color Emoji"}},  // the face has the heart, but an emoji is asked for
  };
  for (const Case& c : cases) {
    const TextLine line(lineFace(), std::string("dragi/a ") + c.name + ", veliko", kPoints);
    EXPECT_EQ(line.missingGlyphs(), 0) << c.name;
    EXPECT_EQ(line.families(), c.families) << c.name;
    ASSERT_FALSE(line.shapedGlyphs().empty()) << c.name;
    for (const TextLine::ShapedGlyph& g : line.shapedGlyphs()) EXPECT_NE(g.index, 0u) << c.name;
  }
}

TEST(TextLineTest, CharactersThatNoFontHasAreCounted) {
  const TextLine line(lineFace(), "Ana \U000F0000\U000F0001 Bo", kPoints);  // private use: in no packaged font
  EXPECT_EQ(line.missingGlyphs(), 2);
  EXPECT_EQ(line.families(), std::vector<std::string>{"DejaVu Sans"});
}

// "محمد علي": the first word rightmost, each word's letters from right to left.
TEST(TextLineTest, ArabicRunsRightToLeftWithJoinedLetters) {
  const std::string prefix = "dragi/a ", name = "محمد علي";
  const TextLine line(lineFace(), prefix + name + ", veliko", kPoints);
  const std::vector<TextLine::ShapedGlyph>& glyphs = line.shapedGlyphs();
  ASSERT_EQ(glyphs.size(), 8u);  // seven letters and the space between the words
  for (std::size_t k = 1; k < glyphs.size(); ++k) {
    EXPECT_GT(glyphs[k - 1].cluster, glyphs[k].cluster);
    EXPECT_LT(glyphs[k - 1].x, glyphs[k].x);
  }
  EXPECT_EQ(glyphs.back().cluster, prefix.size());  // the first letter, at the right end

  // Joined: the first letter of the name in its initial form, not the one
  // it has standing alone.
  const TextLine alone(lineFace(), "م", kPoints);
  ASSERT_EQ(alone.shapedGlyphs().size(), 1u);
  EXPECT_NE(glyphs.back().index, alone.shapedGlyphs()[0].index);
}

TEST(TextLineTest, DevanagariJoinsItsConjunct) {
  const TextLine line(lineFace(), "नमस्ते", kPoints);  // six characters; स्त is one conjunct
  EXPECT_LT(line.shapedGlyphs().size(), 6u);
}

TEST(TextLineTest, AnEmojiIsInColourAndAboutAsTallAsTheLine) {
  LineCanvas c;
  const TextLine line(lineFace(), "🎄", kPoints);
  line.draw(c, 10, 4, kBlue);

  int top = c.heightPx(), bottom = -1, coloured = 0;
  for (int y = 0; y < c.heightPx(); ++y)
    for (int x = 0; x < c.widthPx(); ++x) {
      if (c.pixel(x, y) == kWhite) continue;
      top = std::min(top, y), bottom = std::max(bottom, y);
      coloured += c.pixel(x, y) != kBlue;
    }
  const int lineHeight = lineFace().lineHeightPx(kPoints);
  EXPECT_GE(bottom - top + 1, lineHeight * 4 / 5);
  EXPECT_LE(bottom - top + 1, lineHeight + 1);
  EXPECT_GT(coloured, 50);
  EXPECT_NEAR(line.widthPx(), lineHeight, lineHeight / 4);
}

// Latin, Slovenian, Cyrillic and Greek letters, and a malformed byte: pixel
// for pixel and advance for advance what the face draws by itself.
TEST(TextLineTest, TextTheFaceDrawsTakesItsOwnPath) {
  for (const std::string text : {"dragi/a Ana, veliko sreče v novem letu 2027! Bo           lumora.si ",
                                 "Špela Žiga Čedo © € “x”", "Маша Олег", "Ελένη", "An\xff\xc3 o"}) {
    LineCanvas own, laidOut;
    const int advance = lineFace().draw(own, text, 11, 3, kPoints, kBlue);
    const TextLine line(lineFace(), text, kPoints);
    line.draw(laidOut, 11, 3, kBlue);
    EXPECT_TRUE(line.shapedGlyphs().empty()) << text;
    EXPECT_EQ(line.widthPx(), advance) << text;
    EXPECT_TRUE(laidOut.sameColumns(own, 0, own.widthPx())) << text;
  }
}

TEST(TextLineTest, LatinAroundANameInAnotherScriptKeepsItsPixels) {
  const std::string before = "dragi/a ", after = ", veliko sreče v novem letu";
  for (const std::string name : {"张伟", "محمد", "नमस्ते", "🎄"}) {
    const TextLine line(lineFace(), before + name + after, kPoints);
    LineCanvas mixed, latin;
    line.draw(mixed, 0, 3, kBlue);
    const int beforeWidth = lineFace().draw(latin, before, 0, 3, kPoints, kBlue);
    const int afterStart = line.widthPx() - lineFace().advancePx(after, kPoints);
    lineFace().draw(latin, after, afterStart, 3, kPoints, kBlue);
    EXPECT_TRUE(mixed.sameColumns(latin, 0, beforeWidth - 2)) << name;
    EXPECT_TRUE(mixed.sameColumns(latin, afterStart + 2, mixed.widthPx())) << name;
  }
}

}  // namespace
}  // namespace lumora
