// What every motif kind shares, one row per kind: the draws a call takes, the
// canvas settings it leaves behind and the window events it lets run; and the
// conventions of all generators (counted loops, shapes past the edges).
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <vector>

#include "motifs/Conventions.h"
#include "raster/Font.h"
#include "support/MotifRun.h"

namespace lumora {
namespace {

using test::MotifRun;

// ---- draws -------------------------------------------------------------------

// Draws per call: `fixed`, plus `perRr` for every unit of the radius rr that
// each of the two instances draws first, as Int(Rnd * 40 + rrBase). Kinds 1
// to 17 paint only colours of the strip; 18 to 23 shade one sample instead.
struct DrawsPerCall {
  int kind;
  std::uint64_t fixed;
  std::uint64_t perRr;
  double rrBase;
  bool stripColoursOnly;
};
const DrawsPerCall kDrawsPerCall[] = {
    {1, 6, 0, 0, true},
    {2, 5408, 0, 0, true},
    {3, 5, 0, 0, true},
    {4, 8, 0, 0, true},
    {5, 1608, 0, 0, true},
    {6, 606, 0, 0, true},
    {7, 204, 0, 0, true},
    {8, 8, 0, 0, true},
    {9, 2 * 4, 40, 50, true},             // 4 + 40 rr per ball: two draws per dot, 20 rr dots
    {10, 8, 0, 0, true},
    {11, 10, 0, 0, true},
    {12, 2 * (3 + 210), 0, 0, true},      // 210 rays per burst, not 211
    {13, 2 * 4, 4, 70, true},             // 4 + 4 rr per cloud: 2 rr squares
    {14, 2 * 5, 20, 50, true},            // 5 + 20 rr per cloud: 10 rr marks
    {15, 2 * 6, 0, 0, true},              // the dot loop draws nothing
    {16, 2 * (4 + 30 * 1000 * 2), 0, 0, true},  // 120 008
    {17, 2 * (4 + 200 * 4), 0, 0, true},  // four extents per stroke whatever the orientation
    {18, 2 * (4 + 20 * 3), 0, 0, false},
    {19, 2 * (5 + 10 * 3), 0, 0, false},  // with the unused shape draw
    {20, 2 * (5 + 10 * 3), 0, 0, false},  // with the unused shape draw
    {21, 2 * (5 + 10 * 2), 0, 0, false},  // five placement draws: r1, rr, k, i, j
    {22, 2 * (5 + 10 * 2), 0, 0, false},
    {23, 2 * (4 + 50), 0, 0, false},
};

TEST(MotifDrawsTest, EachKindTakesItsDrawsPerCall) {
  ASSERT_EQ(std::size(kDrawsPerCall), static_cast<size_t>(kMotifKinds));
  MotifRun m;
  for (const DrawsPerCall& c : kDrawsPerCall) {
    for (std::uint32_t state : {0x000001u, 0x5A5A5Au, 0xABCDEFu, 0xFFFFFFu, 0xC0FFEEu, 0x13579Bu}) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", state " << state);
      const double firstRr = test::intDouble(test::drawsFrom(state, 1)[0], 40, c.rrBase);
      const std::uint64_t draws = m.run(c.kind, state);
      const double lastRr = m.s->rr;  // the second instance's
      const std::uint64_t expected = c.fixed + (c.perRr ? c.perRr * static_cast<std::uint64_t>(firstRr + lastRr) : 0);
      EXPECT_EQ(draws, expected);
      if (c.stripColoursOnly) {
        EXPECT_TRUE(m.onlyRulerColours());
      }
    }
  }
}

// ---- canvas settings left behind ----------------------------------------------

// The fill colour a call leaves: the one it found, the colour of its last
// dot or square (barva), or the shade of its last disc.
enum class FillColourLeft { AsFound, LastBarva, LastShade };

struct SettingsLeft {
  int kind;
  std::optional<FillStyle> fillStyle;  // nullopt: as found
  FillColourLeft fillColour;
  bool letter;  // font, text colour and text position of the letter's last copy
};
const SettingsLeft kSettingsLeft[] = {
    {1, std::nullopt, FillColourLeft::AsFound, false},
    {2, std::nullopt, FillColourLeft::AsFound, false},
    {3, FillStyle::Transparent, FillColourLeft::AsFound, false},
    {4, std::nullopt, FillColourLeft::AsFound, false},
    {5, FillStyle::Solid, FillColourLeft::LastBarva, false},
    {6, FillStyle::Transparent, FillColourLeft::AsFound, false},
    {7, std::nullopt, FillColourLeft::AsFound, false},
    {8, std::nullopt, FillColourLeft::AsFound, true},
    {9, FillStyle::Solid, FillColourLeft::LastBarva, false},
    {10, std::nullopt, FillColourLeft::AsFound, false},
    {11, std::nullopt, FillColourLeft::AsFound, false},
    {12, std::nullopt, FillColourLeft::AsFound, false},
    {13, FillStyle::Solid, FillColourLeft::LastBarva, false},
    {14, std::nullopt, FillColourLeft::AsFound, false},
    {15, FillStyle::Solid, FillColourLeft::LastBarva, false},
    {16, FillStyle::Solid, FillColourLeft::LastBarva, false},
    {17, std::nullopt, FillColourLeft::AsFound, false},
    {18, std::nullopt, FillColourLeft::AsFound, false},
    {19, FillStyle::Solid, FillColourLeft::LastShade, false},
    {20, FillStyle::Transparent, FillColourLeft::AsFound, false},
    {21, std::nullopt, FillColourLeft::AsFound, false},
    {22, std::nullopt, FillColourLeft::AsFound, false},
    {23, FillStyle::Transparent, FillColourLeft::AsFound, false},
};

// Each kind is run once from a solid and once from a transparent fill style,
// with a fill colour, a font, a text colour and a text position set before.
TEST(MotifCanvasStateTest, EachKindLeavesItsSettings) {
  ASSERT_EQ(std::size(kSettingsLeft), static_cast<size_t>(kMotifKinds));
  constexpr Colour kEarlierFill = 0x0A0B0C, kEarlierText = 0x0D0E0F;
  for (const SettingsLeft& c : kSettingsLeft) {
    for (FillStyle before : {FillStyle::Solid, FillStyle::Transparent}) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", fill style " << static_cast<int>(before));
      MotifRun m;
      Canvas& canvas = m.s->workCanvas;
      canvas.setFillStyle(before);
      canvas.setFillColor(kEarlierFill);
      canvas.setFontName(kDefaultFontName);
      canvas.setFontSize(12);
      canvas.setForeColor(kEarlierText);
      canvas.currentX = 7, canvas.currentY = 9;
      m.run(c.kind, 0x13579B);
      const Session& s = *m.s;

      EXPECT_EQ(canvas.fillStyle(), c.fillStyle.value_or(before));
      const Colour fill = c.fillColour == FillColourLeft::AsFound   ? kEarlierFill
                          : c.fillColour == FillColourLeft::LastBarva ? static_cast<Colour>(s.barva)
                                                                      : rgb(s.re1, s.gr1, s.bl1);
      EXPECT_EQ(canvas.fillColor(), fill);

      if (c.letter) {
        EXPECT_EQ(canvas.fontName(), "Times New Roman");
        EXPECT_EQ(canvas.fontSize(), 250);
        EXPECT_EQ(canvas.foreColor(), s.barva);
        EXPECT_EQ(canvas.currentX, 0);  // the line end after the last copy
        EXPECT_GT(canvas.currentY, s.j + 20);
        EXPECT_LT(canvas.currentY, s.j + 20 + 500);
      } else {
        EXPECT_EQ(canvas.fontName(), kDefaultFontName);
        EXPECT_EQ(canvas.fontSize(), 12);
        EXPECT_EQ(canvas.foreColor(), kEarlierText);
        EXPECT_EQ(canvas.currentX, 7);
        EXPECT_EQ(canvas.currentY, 9);
      }
    }
  }
}

// Kind 3 lets pending window events run once, after its centre and before its
// start row (the fifth draw); no other kind lets them run.
TEST(MotifCanvasStateTest, OnlyTheRingedEllipseLetsEventsRunOnceAfterItsCentre) {
  struct RecordingPump final : EventPump {
    Session* s = nullptr;
    std::vector<std::uint64_t> drawsSoFar;
    void doEvents() override { drawsSoFar.push_back(s->rnd.draws()); }
  } pump;
  MotifRun m;
  pump.s = m.s.get();
  m.s->events = &pump;
  m.run(3, 0x13579B);
  EXPECT_EQ(pump.drawsSoFar, std::vector<std::uint64_t>{4});

  for (int kind = 1; kind <= kMotifKinds; ++kind)
    if (kind != 3) m.run(kind, 0x13579B);
  EXPECT_EQ(pump.drawsSoFar.size(), 1u);
}

// ---- loops -------------------------------------------------------------------

TEST(MotifLoopTest, CountedLoopTakesItsBoundsOnceAndIncludesThem) {
  struct Case { double from, to, step; int passes; } cases[] = {
      {0, 6.3, 0.001, 6300},  // the 6301st value lies just above 6.3
      {1, 2, 1, 2},
      {17, 17 + 300, 2, 151},
      {17, 17 + 250, 8, 32},
      {0, 80, 1, 81},
      {2, 1, 1, 0},
      {3, 1, -1, 3},
  };
  for (const Case& c : cases) {
    int passes = 0;
    double last = 0;
    for (double v : motif::countedLoop(c.from, c.to, c.step)) {
      ++passes;
      last = v;
    }
    EXPECT_EQ(passes, c.passes) << c.from << " to " << c.to << " step " << c.step;
    if (passes > 0) {
      EXPECT_TRUE(c.step > 0 ? last <= c.to : last >= c.to);
    }
  }

  double to = 3;
  int passes = 0;
  for (double v : motif::countedLoop(1, to, 1)) {
    to = 100 + v;  // changing the bound inside the loop changes nothing
    ++passes;
  }
  EXPECT_EQ(passes, 3);

  double counter = -1;
  for ([[maybe_unused]] double v : motif::countedLoopOn(counter, 1, 2, 1)) {
  }
  EXPECT_EQ(counter, 3);  // the first value past the bound
}

// ---- edges -------------------------------------------------------------------

// Motifs reach past every edge. An outline whose centre lies just off one
// side keeps to the canvas: nothing of it shows at the opposite side.
TEST(MotifEdgeTest, OutlinesOffOneSideLeaveTheOtherSideAlone) {
  struct Case { double x, y; int clearColumn; } cases[] = {
      {905, 300, 0},    // off the right edge: the left column stays clear
      {-5, 300, 895},   // off the left edge: the right column stays clear
      {905, 676, 0},    // off the bottom right corner
      {-5, -1, 895},    // off the top left corner
  };
  for (const Case& c : cases) {
    MotifRun m;
    motif::circle(*m.s, c.x, c.y, 8, MotifRun::rulerColour(1));
    for (int py = 0; py < m.s->workCanvas.heightPx(); ++py)
      ASSERT_EQ(m.s->workCanvas.pixel(c.clearColumn, py), MotifRun::kBackground) << c.x << ", " << c.y << " row " << py;
    EXPECT_GT(m.pixelsOf(MotifRun::rulerColour(1)), 0) << c.x << ", " << c.y;
  }
}

}  // namespace
}  // namespace lumora
