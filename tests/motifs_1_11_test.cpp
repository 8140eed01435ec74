// Motif generators of kinds 1 to 11: where each of their draws stands, the
// palette walk and its clamp, the colours of rays past the strip, and the
// letter of kind 8.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "motifs/Conventions.h"
#include "support/MotifRun.h"

namespace lumora {
namespace {

using test::drawsFrom;
using test::firstStateWhere;
using test::intDouble;
using test::intSingle;
using test::MotifRun;

constexpr Colour kBackground = MotifRun::kBackground;
constexpr Colour kRulerBase = MotifRun::kRulerBase;
Colour rulerColour(int row) { return MotifRun::rulerColour(row); }

// ---- draws -------------------------------------------------------------------

// The session variables a call leaves behind come from the draws at their
// places in its sequence; a missing, extra or swapped draw shows here.
TEST(MotifDrawsTest, EachDrawStandsInItsPlace) {
  using Check = std::function<void(const Session&, const std::vector<float>&)>;
  auto turned = [](float start, double step, int times) {
    double fi = static_cast<double>(start) * 6.28;
    for (int m = 0; m < times; ++m) fi += step;
    return fi;
  };
  struct Case { int kind; Check check; } cases[] = {
      {1, [](const Session& s, const std::vector<float>& u) {  // second band: i, j at draws 3, 4
         EXPECT_EQ(s.i, intSingle(u[3], 900, 1));
         EXPECT_EQ(s.j, intSingle(u[4], 675, 1));
       }},
      {2, [&](const Session& s, const std::vector<float>& u) {  // second fan from draw 2704
         EXPECT_EQ(s.fi, turned(u[2704], 0.005, 900));
         EXPECT_EQ(s.i, intSingle(u[2705], 900, 1));
         EXPECT_EQ(s.j, intSingle(u[2706], 675, 1));
         EXPECT_EQ(s.r, intDouble(u[5405], 100, 80));  // the last ray: r, p, q
         EXPECT_EQ(s.nn, 3);
       }},
      {3, [](const Session& s, const std::vector<float>& u) {  // r, el, i, j, then the start row
         EXPECT_EQ(s.r, intDouble(u[0], 100, 80));
         EXPECT_EQ(s.el, static_cast<double>(u[1]) + 0.5);
         EXPECT_EQ(s.i, intSingle(u[2], 900, 1));
         EXPECT_EQ(s.j, intSingle(u[3], 675, 1));
       }},
      {4, [](const Session& s, const std::vector<float>& u) {  // second triangle: r, i, j at draws 4..6
         EXPECT_EQ(s.r, intDouble(u[4], 150, 300));
         EXPECT_EQ(s.i, intSingle(u[5], 900, 1));
         EXPECT_EQ(s.j, intSingle(u[6], 675, 1));
       }},
      {5, [&](const Session& s, const std::vector<float>& u) {  // second sweep from draw 804
         EXPECT_EQ(s.fi, turned(u[804], 0.006, 800));
         EXPECT_EQ(s.i, intSingle(u[805], 900, 1));
         EXPECT_EQ(s.j, intSingle(u[806], 675, 1));
         EXPECT_EQ(s.r, intDouble(u[1607], 150, 30));
         EXPECT_EQ(s.nn, 3);
       }},
      {6, [](const Session& s, const std::vector<float>& u) {  // second cluster from draw 303
         EXPECT_EQ(s.i, intSingle(u[303], 900, 1));
         EXPECT_EQ(s.j, intSingle(u[304], 675, 1));
         EXPECT_EQ(s.r, intDouble(u[603], 40, 50));  // the last circle: r, p, q
         EXPECT_EQ(s.nn, 3);
       }},
      {7, [](const Session& s, const std::vector<float>& u) {  // blocks of 67, 67, 35, 35 draws
         EXPECT_EQ(s.r1, intDouble(u[132], 40, 50));  // the last bar of block B
         EXPECT_EQ(s.r2, intDouble(u[133], 40, 50));
         EXPECT_EQ(s.i, intSingle(u[169], 900, 1));   // block D
         EXPECT_EQ(s.j, intSingle(u[170], 675, 1));
         EXPECT_EQ(s.r, intDouble(u[203], 40, 50));
       }},
      {8, [](const Session& s, const std::vector<float>& u) {  // second letter: i, j, k, letter
         EXPECT_EQ(s.i, intSingle(u[4], 900, -100));
         EXPECT_EQ(s.j, intSingle(u[5], 675, -100));
         EXPECT_EQ(s.znak, std::string(1, static_cast<char>(std::nearbyint(static_cast<double>(u[7]) * 26 + 65))));
         EXPECT_EQ(s.nn, 3);
       }},
      {10, [](const Session& s, const std::vector<float>& u) {  // r, k, then i, j
         EXPECT_EQ(s.r, intDouble(u[4], 40, 50));
         EXPECT_EQ(s.i, intSingle(u[6], 900, 1));
         EXPECT_EQ(s.j, intSingle(u[7], 675, 1));
         EXPECT_EQ(s.nn, 3);
       }},
      {11, [](const Session& s, const std::vector<float>& u) {  // r, fit, k, then i, j
         EXPECT_EQ(s.r, intDouble(u[5], 40, 40));
         EXPECT_EQ(s.fit, intDouble(u[6], 6, 2));
         EXPECT_EQ(s.i, intSingle(u[8], 900, 1));
         EXPECT_EQ(s.j, intSingle(u[9], 675, 1));
         EXPECT_EQ(s.nn, 3);
       }},
  };
  for (const Case& c : cases) {
    for (std::uint32_t state : {7u, 0x31415Au}) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << " state " << state);
      MotifRun m;
      m.run(c.kind, state);
      c.check(*m.s, drawsFrom(state, 5408));
    }
  }
}

TEST(MotifDrawsTest, DottedBallDrawsItsSecondBallAfterTheFirstBallsDots) {
  const std::uint32_t state = 0x2468AC;
  const std::vector<float> u = drawsFrom(state, 8000);
  const size_t second = 4 + 40 * static_cast<size_t>(intDouble(u[0], 40, 50));
  MotifRun m;
  const size_t draws = m.run(9, state);
  EXPECT_EQ(m.s->rr, intDouble(u[second], 40, 50));
  EXPECT_EQ(m.s->i, intSingle(u[second + 1], 900, 1));
  EXPECT_EQ(m.s->j, intSingle(u[second + 2], 675, 1));
  EXPECT_EQ(m.s->r, intSingle(u[draws - 2], m.s->rr, 1));  // the last dot: r, then fi
  EXPECT_EQ(m.s->fi, static_cast<double>(u[draws - 1]) * 6.28);
  EXPECT_EQ(m.s->barva, rulerColour(static_cast<int>(intDouble(u[second + 3], 500, 1) + m.s->r)));
}

// ---- loops -------------------------------------------------------------------

TEST(MotifLoopTest, RayDiscsTurnThroughSixThousandThreeHundredRays) {
  for (int kind : {10, 11}) {
    MotifRun m;
    m.run(kind, 99);
    EXPECT_GT(m.s->fi, 6.3) << kind;  // a 6301st ray would have left 6.301
    EXPECT_NEAR(m.s->fi, 6.3, 1e-9) << kind;
    EXPECT_EQ(m.s->nn, 3) << kind;
  }
}

// ---- colours -----------------------------------------------------------------

// Kind 1 steps one strip row per stripe, starting one row below the start
// row, and its 151st stripe lies 300 units from the first.
TEST(MotifPaletteWalkTest, GradientBandStepsOneRowPerStripe) {
  const std::uint32_t state = firstStateWhere(6, [](const std::vector<float>& u) {
    return intSingle(u[3], 900, 1) <= 790 && intSingle(u[4], 675, 1) <= 370;  // second band on the canvas
  });
  const std::vector<float> u = drawsFrom(state, 6);
  const double i = intSingle(u[3], 900, 1), j = intSingle(u[4], 675, 1);
  const int k = static_cast<int>(intDouble(u[5], 500, 1));
  MotifRun m;
  m.run(1, state);
  EXPECT_EQ(m.pixelAt(i + 50, j), rulerColour(k + 1));
  EXPECT_EQ(m.pixelAt(i + 50, j + 301), rulerColour(k + 151));
  EXPECT_EQ(m.s->barva, rulerColour(k + 151));
}

// A ray fan whose start row lies above 490 walks past row 670; its last rays
// stick at the strip's last row.
TEST(MotifPaletteWalkTest, RayFanSticksAtTheStripsLastRow) {
  const std::uint32_t state = firstStateWhere(2708, [](const std::vector<float>& u) {
    return intDouble(u[2707], 500, 1) > 490;  // the second fan's start row
  });
  MotifRun m;
  m.run(2, state);
  EXPECT_EQ(m.s->barva, rulerColour(670));
  EXPECT_GT(m.pixelsOf(rulerColour(670)), 0);
  EXPECT_TRUE(m.onlyRulerColours());
}

// Start rows above 481 make the end of the turn sample past the strip; those
// rays take the colour of its last row instead of no colour.
TEST(MotifRayDiscTest, RaysPastTheStripTakeItsLastRow) {
  struct Case { int kind; size_t secondStartRow; } cases[] = {{10, 5}, {11, 7}};
  for (const Case& c : cases) {
    const std::uint32_t state = firstStateWhere(c.secondStartRow + 1, [&](const std::vector<float>& u) {
      return intDouble(u[c.secondStartRow], 500, 1) >= 490;
    });
    MotifRun m;
    m.run(c.kind, state);
    EXPECT_EQ(m.s->barva, rulerColour(670)) << c.kind;
    EXPECT_GT(m.pixelsOf(rulerColour(670)), 0) << c.kind;
    EXPECT_TRUE(m.onlyRulerColours()) << c.kind;
  }
}

// The wheel's colour runs with the angle: straight up (half a turn) 94 rows
// below the start row; straight down the last rays of the turn, drawn over
// the first ones, show the end of the turn, 188 or 189 rows below it.
TEST(MotifRayDiscTest, WheelColourFollowsTheAngle) {
  const std::uint32_t state = firstStateWhere(8, [](const std::vector<float>& u) {
    const double i = intSingle(u[6], 900, 1), j = intSingle(u[7], 675, 1);
    return intDouble(u[5], 500, 1) < 480 && i > 100 && i < 800 && j > 100 && j < 575;
  });
  const std::vector<float> u = drawsFrom(state, 8);
  const double i = intSingle(u[6], 900, 1), j = intSingle(u[7], 675, 1);
  const int k = static_cast<int>(intDouble(u[5], 500, 1));
  MotifRun m;
  m.run(10, state);
  const Colour up = m.pixelAt(i, j - 30), down = m.pixelAt(i, j + 30);
  EXPECT_TRUE(up == rulerColour(k + 94) || up == rulerColour(k + 95)) << up - kRulerBase - k;
  EXPECT_TRUE(down == rulerColour(k + 188) || down == rulerColour(k + 189)) << down - kRulerBase - k;
}

// ---- the letter --------------------------------------------------------------

TEST(MotifExtrudedLetterTest, LetterCodeRoundsHalfToEven) {
  struct Case { double code; const char* letter; } cases[] = {
      {65.0, "A"}, {65.49, "A"}, {65.5, "B"},  // Rnd x 26 = 0.5: "B"
      {66.5, "B"}, {89.5, "Z"},  {90.5, "Z"},  // Rnd x 26 = 25.5: "Z"
      {90.51, "["}, {90.99, "["},
  };
  for (const Case& c : cases) EXPECT_EQ(motif::characterOfCode(c.code), c.letter) << c.code;
}

// The letter's cell has its top left corner at the text position and only
// the glyphs are painted: nothing above the first copy's cell, the corner of
// the last copy's cell left as it was, the last copy in the last colour.
TEST(MotifExtrudedLetterTest, PrintsOnlyTheGlyphsBelowTheTextPosition) {
  const std::uint32_t state = firstStateWhere(8, [](const std::vector<float>& u) {
    const double i1 = intSingle(u[0], 900, -100), j1 = intSingle(u[1], 675, -100);
    const double i2 = intSingle(u[4], 900, -100), j2 = intSingle(u[5], 675, -100);
    return std::fabs(i1 - i2) > 400 && j1 > 20 && j2 > 20;  // two letters apart, both cells on the canvas
  });
  const std::vector<float> u = drawsFrom(state, 8);
  const double topmost = std::min(intSingle(u[1], 675, -100), intSingle(u[5], 675, -100)) + 1;
  MotifRun m;
  m.run(8, state);
  const Canvas& c = m.s->workCanvas;
  for (int py = 0; py < c.toPxY(topmost) - 1; ++py)
    for (int px = 0; px < c.widthPx(); ++px) ASSERT_EQ(c.pixel(px, py), kBackground) << px << ", " << py;
  EXPECT_EQ(m.pixelAt(m.s->i + 20, m.s->j + 20), kBackground);
  EXPECT_GT(m.pixelsOf(static_cast<Colour>(m.s->barva)), 500);
}

}  // namespace
}  // namespace lumora
