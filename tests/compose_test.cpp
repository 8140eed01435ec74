// The composition of a picture (its draws, kinds and rounds, progress line)
// and the bauble tree that finishes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "session/Draws.h"
#include "support/FreshSession.h"
#include "compose/Greeting.h"
#include "raster/RasterFailures.h"

namespace lumora {
namespace {

using test::drawsFrom;

// The kinds switched on by 23 draws starting at u[first].
std::vector<int> kindsFrom(const std::vector<float>& u, int first) {
  std::vector<int> kinds;
  for (int m = 0; m < 23; ++m)
    if (std::floor(static_cast<double>(u[first + m]) * 2) == 1) kinds.push_back(m + 1);
  return kinds;
}

// The first generator state (from 1 upwards) whose first kind choice, after
// the 15 parameter draws, has wantedKinds switches on.
std::uint32_t stateWithFirstChoice(bool (*wanted)(size_t kinds)) {
  for (std::uint32_t state = 1; state < 0x1000000; ++state)
    if (wanted(kindsFrom(drawsFrom(state, 38), 15).size())) return state;
  ADD_FAILURE() << "no such state";
  return 0;
}

// Rounds by kinds switched on (nnn = 15): Int(15 / kinds) + 1, written out.
int roundsFor(size_t kinds) {
  constexpr int kRounds[16] = {0, 16, 8, 6, 4, 4, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2};
  return kRounds[kinds];
}

// Whether the window's text line shows `rounds` marks "lllll", then the 31
// column marks of the first deformation pass, and nothing else.
bool progressLineShows(const Session& s, int rounds) {
  Canvas line(Session::kWindowTextWidthPx, Session::kWindowTextHeightPx, Session::kWindowTextWidthPx - 1,
              Session::kWindowTextHeightPx - 1);
  line.setBackColor(s.windowText.backColor());
  line.currentX = 22;
  line.currentY = 30;
  for (int n = 0; n < rounds; ++n) line.print("lllll", false);
  for (int column = 0; column <= 900; column += 30) line.print("#", false);
  return std::equal(line.pixels(), line.pixels() + line.widthPx() * line.heightPx(), s.windowText.pixels());
}

TEST(ComposeTest, RedrawnKindChoiceShiftsTheLaterDrawsBy23) {
  // A state whose first 23 switches are all off or more than 15 on.
  const std::uint32_t state = stateWithFirstChoice([](size_t kinds) { return kinds == 0 || kinds > 15; });
  const std::vector<float> u = drawsFrom(state, 63);
  auto s = test::sessionWithStrip(0x123456, state);
  composePicture(*s);

  // Draw 0: background row; 1: unused; 2..8: bb1..bb7; 9..14: centres.
  EXPECT_EQ(s->recipe.backgroundRow, std::floor(u[0] * 600.0 + 1));
  EXPECT_EQ(s->bb1, std::floor(u[2] * 200.0 + 200));
  EXPECT_EQ(s->bb2, std::floor(u[3] * 40000.0));
  EXPECT_EQ(s->bb3, std::floor(u[4] * 40000.0));
  EXPECT_EQ(s->bb7, std::floor(u[8] * 10.0 + 5));
  EXPECT_EQ(s->recipe.centres[0][0], std::floor(u[9] * 900.0f + 1.0f));
  EXPECT_EQ(s->recipe.centres[2][1], std::floor(u[14] * 675.0f + 1.0f));
  EXPECT_EQ(s->i2, std::floor(u[11] * 900.0f + 1.0f));
  // Draws 15..37 were thrown away, 38..60 chose the kinds, 61 and 62 the modes.
  EXPECT_EQ(s->recipe.kindAttempts, 2);
  EXPECT_EQ(s->recipe.kinds, kindsFrom(u, 38));
  EXPECT_EQ(s->kksk, static_cast<double>(s->recipe.kinds.size()));
  EXPECT_EQ(s->no, roundsFor(s->recipe.kinds.size()));
  EXPECT_EQ(s->f, std::floor(u[61] * 13.0 + 1));
  EXPECT_EQ(s->recipe.offsetModeDrawn, std::floor(u[62] * 3.0 + 1));
  EXPECT_EQ(s->recipe.draws, s->rnd.draws());
}

TEST(ComposeTest, OneKindRunsSixteenRoundsWithAMarkEach) {
  const std::uint32_t state = stateWithFirstChoice([](size_t kinds) { return kinds == 1; });
  auto s = test::sessionWithStrip(0x123456, state);
  s->windowText.print("left over from the last greeting", false);
  composePicture(*s);

  EXPECT_EQ(s->recipe.kindAttempts, 1);
  ASSERT_EQ(s->recipe.kinds.size(), 1u);
  EXPECT_EQ(s->no, 16);
  EXPECT_TRUE(progressLineShows(*s, 16));
}

// The window's text line in a face that cannot be loaded: the rounds stop
// at its first mark, and neither the deformation nor the tree runs.
TEST(ComposeTest, TextWhoseFaceIsMissingStopsTheRoundsThere) {
  const std::uint32_t state = stateWithFirstChoice([](size_t kinds) { return kinds == 1; });
  auto s = test::sessionWithStrip(0x123456, state);
  s->windowText.setFontName("No Such Family Lumora");
  const Snapshot before = s->resultCanvas.image();

  const Result composed = composePicture(*s);
  EXPECT_EQ(composed.failure, RasterFailure::FontMissing);
  EXPECT_EQ(composed.details, "No Such Family Lumora");
  EXPECT_EQ(s->n, 1);
  EXPECT_EQ(s->cikel, 0);
  EXPECT_TRUE(s->resultCanvas.image().pixels == before.pixels);
}

TEST(ComposeTest, FifteenKindsRunTwoRounds) {
  const std::uint32_t state = stateWithFirstChoice([](size_t kinds) { return kinds == 15; });
  auto s = test::sessionWithStrip(0x123456, state);
  composePicture(*s);

  EXPECT_EQ(s->recipe.kindAttempts, 1);
  EXPECT_EQ(s->recipe.kinds.size(), 15u);
  EXPECT_EQ(s->no, 2);
  EXPECT_TRUE(progressLineShows(*s, 2));
}

// ---- the bauble tree -------------------------------------------------------

// Watches the tree's candidate points: each DoEvents comes before a new
// candidate, so (i, j) then still holds the previous one, which was drawn if
// the bauble counter has moved on since, and thrown away otherwise.
class CandidateWatch final : public EventPump {
 public:
  explicit CandidateWatch(const Session& s) : s_(s) {}
  void doEvents() override {
    if (calls_++ > 0) (s_.n != lastN_ ? drawn : thrownAway).push_back({s_.i, s_.j});
    lastN_ = s_.n;
  }
  struct Point { double i, j; };
  std::vector<Point> drawn, thrownAway;

 private:
  const Session& s_;
  int calls_ = 0;
  double lastN_ = 0;
};

TEST(BaubleTreeTest, FourHundredBaublesInsideTheTriangle) {
  auto s = test::sessionWithStrip();
  CandidateWatch watch(*s);
  s->events = &watch;
  drawBaubleTree(*s);
  watch.drawn.push_back({s->i, s->j});  // the last bauble

  const double h = s->recipe.treeApexDepth, c = s->recipe.treeAxis;
  EXPECT_GE(h, 70);
  EXPECT_LT(h, 110);
  EXPECT_EQ(h, static_cast<double>(static_cast<float>(h)));  // single precision
  EXPECT_GE(c, 600);
  EXPECT_LE(c, 799);
  ASSERT_EQ(watch.drawn.size(), 400u);
  for (const auto& p : watch.drawn) {
    EXPECT_LE(std::fabs(p.i - c), (p.j - h) / 4) << p.i << "," << p.j;
    EXPECT_LE(p.j, 675);
  }
  for (const auto& p : watch.thrownAway) EXPECT_GT(std::fabs(p.i - c), (p.j - h) / 4);
  EXPECT_EQ(s->recipe.lastBauble[0], s->i);
  EXPECT_EQ(s->recipe.lastBauble[1], s->j);
  // Two draws for the tree, two per candidate point, two per sampled colour.
  EXPECT_EQ(s->rnd.draws(), 2 + 2 * (watch.drawn.size() + watch.thrownAway.size()) + 2 * 400);
}

TEST(BaubleTreeTest, BaubleShadesTheSampledColour) {
  struct Case {
    Colour sampled;
    int centreLow, centreHigh;  // the centre pixel's channels (rings 0 and 1 meet there)
    int at25;                   // the channels 25 units out
  } cases[] = {
      {0xFFFFFF, 255, 255, 255 + 70 - 4 * 26},  // a flat white middle, darker outside
      {0x000000, 62, 66, 0},                    // 66 in the middle, black from radius 17
  };
  for (const Case& c : cases) {
    auto s = test::freshSession();
    s->workCanvas.setBackColor(c.sampled);
    s->workCanvas.setFillStyle(FillStyle::Solid);
    s->resultCanvas.setBackColor(0x00FF00);
    s->i = 400, s->j = 300;
    drawBauble(*s);

    EXPECT_EQ(s->workCanvas.fillStyle(), FillStyle::Transparent);
    EXPECT_EQ(s->rnd.draws(), 2u);
    const Colour centre = s->resultCanvas.pixelAt(400, 300);
    const int red = centre & 0xFF;
    EXPECT_EQ(centre, red * 0x010101) << std::hex << centre;  // grey
    EXPECT_GE(red, c.centreLow);
    EXPECT_LE(red, c.centreHigh);
    const Colour ring = s->resultCanvas.pixelAt(375, 300);  // 25 units left: only the centred circle reaches it
    EXPECT_NEAR(ring & 0xFF, c.at25, 4) << std::hex << ring;
    EXPECT_EQ(s->resultCanvas.pixelAt(300, 300), 0x00FF00);  // beyond the last ring
  }
}

}  // namespace
}  // namespace lumora
