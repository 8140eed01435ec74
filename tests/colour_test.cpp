#include <gtest/gtest.h>

#include "support/FreshSession.h"

namespace lumora {
namespace {

TEST(SplitColourTest, TakesAPackedColourApart) {
  struct Case { double in; double re, gr, bl, barvapAfter; } cases[] = {
      {1193046, 86, 52, 18, 1192960},  // red 86, green 52, blue 18
      {0, 0, 0, 0, 0},
      {16777215, 255, 255, 255, 16777215 - 255},
      {-1, 0, 0, 0, 0},  // the colour read outside a canvas: black
  };
  auto s = test::freshSession();
  for (const Case& c : cases) {
    s->barvap = c.in;
    splitColour(*s);
    EXPECT_EQ(s->re1, c.re) << c.in;
    EXPECT_EQ(s->gr1, c.gr) << c.in;
    EXPECT_EQ(s->bl1, c.bl) << c.in;
    EXPECT_EQ(s->barvap, c.barvapAfter) << c.in;
  }
}

TEST(PresetPalettesTest, HoldsTheTableWithItsOddBlue) {
  auto s = test::freshSession();
  const auto& p = s->presetPalettes;
  EXPECT_EQ(p[1][1][1], 246);  // F6F7FB
  EXPECT_EQ(p[1][1][2], 247);
  EXPECT_EQ(p[1][1][3], 251);
  EXPECT_EQ(p[3][2][1], 0);
  EXPECT_EQ(p[3][2][2], 84);
  EXPECT_EQ(p[3][2][3], 1143);
  EXPECT_EQ(p[26][10][3], 0x78);  // 033678
  for (int c = 1; c <= 10; ++c) EXPECT_EQ(p[8][c][2], 115 + 5 * c);  // the grey ramp
  EXPECT_EQ(p[0][1][1], 0);
  EXPECT_EQ(p[27][1][1], 0);
  EXPECT_EQ(p[1][0][1], 0);
}

// Paints one disc of a chosen palette colour at row 300 and reads its rings
// along column 12 (the disc's centre column) downwards: ring k shows at row
// 300 + k (the copy one row lower covers the row above with the next ring).
struct StripDisc {
  std::unique_ptr<Session> s = test::freshSession();
  void paint(int palette, int colour) {
    s->tipp = palette;
    s->re = atLeastZero(s->presetPalettes[palette][colour][1] + 40);
    s->gr = atLeastZero(s->presetPalettes[palette][colour][2] + 40);
    s->bl = atLeastZero(s->presetPalettes[palette][colour][3] + 40);
    s->i = 12;
    s->j = 300;
    s->rr = 40;
    s->el = 1;
    s->kn = -2;
    paintStripDisc(*s);
  }
  int channel(int ring, int shift) { return (s->paletteStrip.pixelAt(12, static_cast<float>(300 + ring)) >> shift) & 0xFF; }
};

TEST(PaletteStripTest, RingColoursFollowTheBaseColour) {
  StripDisc blueHeavy;
  blueHeavy.paint(3, 2);  // blue 1143: full strength on every ring
  for (int ring : {0, 10, 40}) EXPECT_EQ(blueHeavy.channel(ring, 16), 255) << ring;

  StripDisc pale;
  pale.paint(1, 1);  // blue 251: 289 on ring 0, capped until ring 17
  EXPECT_EQ(pale.channel(0, 16), 255);
  EXPECT_EQ(pale.channel(16, 16), 255);
  EXPECT_EQ(pale.channel(17, 16), 255);
  EXPECT_EQ(pale.channel(18, 16), 253);

  StripDisc black;
  black.paint(2, 1);  // 0: 38 on ring 0, 0 from ring 19 outwards
  EXPECT_EQ(black.channel(1, 0), 36);  // ring 0 (38) is covered by the shifted copies of ring 1
  EXPECT_EQ(black.channel(18, 0), 2);
  EXPECT_EQ(black.channel(19, 0), 0);
  EXPECT_EQ(black.channel(30, 0), 0);
}

TEST(PaletteStripTest, MakesItsDrawsAndSamplesColumnTen) {
  auto s = test::freshSession();
  s->rnd.restart();
  s->rnd.randomize(4399015);
  s->rnd.resetDrawCount();
  generatePalette(*s);
  EXPECT_EQ(s->rnd.draws(), 401u);
  EXPECT_EQ(s->tipp, 24);
  EXPECT_EQ(s->n, 101);
  EXPECT_GE(s->j, 10);
  EXPECT_LE(s->j, 664);
  EXPECT_EQ(sampleStripColour(*s, 300), s->paletteStrip.pixelAt(10, 300));
  EXPECT_EQ(sampleStripColour(*s, 671), kNoColour);
  EXPECT_EQ(sampleStripColour(*s, -1), kNoColour);
}

}  // namespace
}  // namespace lumora
