// The deformation: one pixel's remapping by mode, offset mode and fold, and
// the two passes over the whole canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "session/Draws.h"
#include "support/FreshSession.h"
#include "deform/Deform.h"

namespace lumora {
namespace {

constexpr Colour kUntouched = 0x00FF00;

// A session ready to remap single pixels: the snapshot on copyCanvas has a colour
// of its own in every pixel (column + 1000 * row), the arms are still (the
// angles do not turn) and no arm has a length until a test gives it one.
class RemapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s = test::freshSession();
    for (int y = 0; y < kPictureHeightPx; ++y)
      for (int x = 0; x < kPictureWidthPx; ++x) s->copyCanvas.setPixel(x, y, x + 1000 * y);
    s->workCanvas.setBackColor(kUntouched);
    s->resultCanvas.setBackColor(kUntouched);
    s->f = 2, s->d = 1, s->cikel = 2;
    s->r1 = s->r2 = s->r3 = 0;
    s->fi1 = s->fi2 = s->fi3 = 0;
    s->dfi1 = s->dfi2 = s->dfi3 = 0;
    s->bb1 = 200, s->bb2 = 400, s->bb3 = 500, s->bb4 = 100, s->bb5 = 300, s->bb6 = 500, s->bb7 = 10;
  }

  void remapAt(double i, double j) {
    s->i = i, s->j = j;
    remapPixel(*s);
  }

  // The arms at angles 0.3, 0.6 and 0.9 with lengths 60, 80 and 100.
  void turnArms() {
    s->r1 = 60, s->r2 = 80, s->r3 = 100;
    s->fi1 = 0.3, s->fi2 = 0.6, s->fi3 = 0.9;
  }

  std::unique_ptr<Session> s;
};

TEST_F(RemapTest, FoldsTheSourceBackAtTheBorders) {
  struct Case {
    double i, j;    // the pixel
    double dx, dy;  // arm 1 along x, arm 2 along y
    double id, jd;  // the source after the fold
    bool outside;   // even the folded source lies off the canvas
  } cases[] = {
      {450, 300, 100, 0, 550, 300, false},   // inside: no fold
      {0, 300, 3, 0, 8, 300, false},         // 3 is read at 8
      {10, 300, -13, 0, 8, 300, false},      // -3 likewise
      {0, 300, 900, 0, 890, 300, false},     // 900 is read at 890
      {890, 300, 910, 0, -10, 300, true},    // beyond 1790
      {0, 300, -1786, 0, -1, 300, true},     // below -1785
      {450, 0, 0, 3, 450, 8, false},
      {450, 0, 0, 675, 450, 665, false},
      {450, 300, 0, 1050, 450, -10, true},   // beyond 1340
  };
  for (const Case& c : cases) {
    s->r1 = c.dx, s->r2 = c.dy;
    s->fi2 = std::numbers::pi / 2;  // arm 2 points down
    remapAt(c.i, c.j);
    EXPECT_NEAR(s->id, c.id, 1e-9) << c.i << "+" << c.dx;
    EXPECT_NEAR(s->jd, c.jd, 1e-9) << c.j << "+" << c.dy;
    const Colour expected = c.outside ? 0 : s->copyCanvas.pixelAt(static_cast<float>(c.id), static_cast<float>(c.jd));
    EXPECT_EQ(s->resultCanvas.pixelAt(static_cast<float>(c.i), static_cast<float>(c.j)), expected) << c.i << "," << c.j;
  }
}

TEST_F(RemapTest, FirstPassKeepsThePixelWhoseSourceIsOffTheCanvas) {
  s->cikel = 1;
  s->r1 = 910;
  remapAt(890, 300);
  EXPECT_EQ(s->barva, kNoColour);
  EXPECT_EQ(s->workCanvas.pixelAt(890, 300), kUntouched);

  s->r1 = 3;
  remapAt(0, 300);
  EXPECT_EQ(s->workCanvas.pixelAt(0, 300), s->copyCanvas.pixelAt(8, 300));
  EXPECT_EQ(s->resultCanvas.pixelAt(0, 300), kUntouched);  // the first pass writes only the work canvas
}

TEST_F(RemapTest, ArmLengthsByDeformationMode) {
  turnArms();
  // Centres 50, 70 and 60 units from the pixel (450, 300).
  s->i1 = 480, s->j1 = 340, s->i2 = 450, s->j2 = 370, s->i3 = 390, s->j3 = 300;
  const Colour under = s->copyCanvas.pixelAt(450, 300);
  const double re = under & 0xFF, gr = (under >> 8) & 0xFF, bl = under >> 16;
  ASSERT_GT(re * gr * bl, 0);

  // Mode 3's factors from the next six draws, in single precision.
  const std::vector<float> next = test::drawsFrom(s->rnd.state(), 6);
  auto jittered = [&](float base, int at) {
    const float u = next[at], w = next[at + 1];
    return static_cast<double>(base * (u / (w * 50.0f + 5.0f) + 1.0f));
  };
  const double m3a = jittered(60, 0), m3b = jittered(80, 2), m3c = jittered(100, 4);

  struct Case { double f, a1, a2, a3; int draws; } cases[] = {
      {1, 60 * (std::sin(0.3 * 450 / 500) + 1), 80 * (std::sin(0.6 * 300 / 500) + 1), 100 * (std::sin(0.9 * 750 / 500) + 1), 0},
      {2, 60, 80, 100, 0},
      {3, m3a, m3b, m3c, 6},
      {4, 60 * (1 + 0.04 * 0.9), 80 * (1 + 0.04 * 0.6), 100 * (1 + 0.04 * 0.3), 0},  // arms 1 and 3 swap angles
      {5, 60 * re / 200, 80 * gr / 400, 100 * bl / 500, 0},
      {6, 60 * std::sin(2.1 * 0.3), 80 * std::sin(1.8 * 0.6), 100 * std::sin(1.5 * 0.9), 0},
      {7, 60 * std::sin(re / 100), 80 * std::sin(gr / 100), 100 * std::sin(bl / 100), 0},
      {8, 60 * std::sin(re / 300), 80 * std::sin(re / 300), 100 * std::sin(re / 300), 0},
      {9, 60 * std::sin(gr / 300), 80 * std::sin(gr / 300), 100 * std::sin(gr / 300), 0},
      {10, 60 * std::sin(bl / 300), 80 * std::sin(bl / 300), 100 * std::sin(bl / 300), 0},
      {11, 60 * std::sin((re + gr + bl) / 500), 80 * std::sin((re + gr + bl) / 500), 100 * std::sin((re + gr + bl) / 500), 0},
      {12, 60 * std::sin(0.5), 80 * std::sin(0.7), 100 * std::sin(0.6), 0},
      {13, 5 * (std::sin(0.3) + 1) * std::cos(0.3), 7 * (std::sin(0.6) + 1) * std::cos(0.6), 6 * (std::sin(0.9) + 1) * std::cos(0.9), 0},
      {0, 0, 0, 0, 0},   // no such mode: the arms stay 0
      {14, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    s->f = c.f;
    EXPECT_EQ(test::drawsTakenBy(*s, [&] { remapAt(450, 300); }), static_cast<unsigned>(c.draws)) << "mode " << c.f;
    EXPECT_NEAR(s->di1 / std::cos(0.3), c.a1, 1e-9) << "mode " << c.f;
    EXPECT_NEAR(s->dj1 / std::sin(0.3), c.a1, 1e-9) << "mode " << c.f;
    EXPECT_NEAR(s->di2 / std::cos(0.6), c.a2, 1e-9) << "mode " << c.f;
    EXPECT_NEAR((s->id - 450 - s->di1 - s->di2) / std::cos(0.9), c.a3, 1e-9) << "mode " << c.f;
  }
  EXPECT_EQ(s->d1, 50);
  EXPECT_EQ(s->d2, 70);
  EXPECT_EQ(s->d3, 60);
}

TEST_F(RemapTest, ZeroDivisorLeavesItsArmStill) {
  // Mode 5 with bb2 = bb3 = 0: only arm 1 moves the source point.
  turnArms();
  s->f = 5, s->bb2 = 0, s->bb3 = 0;
  remapAt(450, 300);
  EXPECT_NE(s->di1, 0);
  EXPECT_EQ(s->di2, 0);
  EXPECT_EQ(s->dj2, 0);
  EXPECT_EQ(s->id, 450 + s->di1);
  EXPECT_EQ(s->jd, 300 + s->dj1);
}

TEST_F(RemapTest, OffsetModes) {
  turnArms();
  s->d1 = 999, s->d2 = 37, s->d3 = 55;  // left by an earlier greeting
  s->d = 1;
  remapAt(450, 300);
  const double id1 = s->id, jd1 = s->jd;

  // 1, and 5 or more after kind 13: the three arms alone. 2: plus the distance offsets.
  struct Case { double d, dx, dy; } cases[] = {{5, 0, 0}, {13, 0, 0}, {2, 99, 3}};
  for (const Case& c : cases) {
    s->d = c.d;
    remapAt(450, 300);
    EXPECT_NEAR(s->id, id1 + c.dx, 1e-9) << "offset mode " << c.d;
    EXPECT_NEAR(s->jd, jd1 + c.dy, 1e-9) << "offset mode " << c.d;
  }

  // 3: x from arm 1 alone and y from arm 2 alone, each with a distance offset.
  s->d = 3;
  remapAt(450, 300);
  EXPECT_EQ(s->id, 450 + s->di1 + 3);
  EXPECT_EQ(s->jd, 300 + s->dj2 + 5);
}

TEST_F(RemapTest, CentreDistancesAreFloored) {
  s->i = 1, s->j = 1;
  s->i1 = 0, s->j1 = 0, s->i2 = 4, s->j2 = 5, s->i3 = 1, s->j3 = 1;
  centreDistances(*s);
  EXPECT_EQ(s->d1, 1);  // 1.414...
  EXPECT_EQ(s->d2, 5);
  EXPECT_EQ(s->d3, 0);
}

// ---- the passes ------------------------------------------------------------

class CountingEvents final : public EventPump {
 public:
  void doEvents() override { ++calls; }
  int calls = 0;
};

TEST(DeformPassesTest, EachPassReadsTheSnapshotTakenBeforeIt) {
  auto s = test::freshSession();
  for (int y = 0; y < kPictureHeightPx; ++y)
    for (int x = 0; x < kPictureWidthPx; ++x) s->workCanvas.setPixel(x, y, x);  // colour = column
  s->f = 2, s->d = 1;
  s->r1 = -100, s->r2 = 0, s->r3 = 0;  // every source lies 100 units to the left
  s->fi1 = s->fi2 = s->fi3 = 0;
  s->dfi1 = s->dfi2 = s->dfi3 = 0;

  // Reading its own output, a pass would find columns already moved once more.
  deformColumns(*s);
  deformRows(*s);
  for (float x : {300.0f, 555.0f, 900.0f}) {
    for (float y : {0.0f, 675.0f}) {
      EXPECT_NEAR(s->workCanvas.pixelAt(x, y), s->workCanvas.toPxX(x - 100), 1) << x;
      EXPECT_NEAR(s->resultCanvas.pixelAt(x, y), s->workCanvas.toPxX(x - 200), 1) << x;
    }
  }
}

TEST(DeformPictureTest, TwoPassesOverEveryPixel) {
  auto s = test::freshSession();
  CountingEvents events;
  s->events = &events;
  s->workCanvas.setBackColor(0x336699);
  s->f = 2, s->d = 1;
  test::startDrawsAt(*s, 0x13579B);
  s->windowText.currentX = 22, s->windowText.currentY = 30;

  deformPicture(*s);

  // Twelve draws: three angles, three lengths, then u and w per increment.
  const std::vector<float> drawn = test::drawsFrom(0x13579B, 12);
  const std::vector<double> u(drawn.begin(), drawn.end());
  EXPECT_EQ(s->rnd.draws(), 12u);
  EXPECT_EQ(s->recipe.armAngles[0], u[0] * 6.283);
  EXPECT_EQ(s->recipe.armAngles[2], u[2] * 6.283);
  EXPECT_EQ(s->r1, std::floor(u[3] * 100 + 50));
  EXPECT_EQ(s->r3, std::floor(u[5] * 100 + 50));
  EXPECT_EQ(s->dfi1, (u[6] * 9 + 5) / ((u[7] * 10 + 1) * 500000));
  EXPECT_EQ(s->dfi3, (u[10] * 9 + 5) / ((u[11] * 10 + 1) * 500000));
  EXPECT_EQ(s->cikel, 2);

  // Events once per column and per row; the arms never leave the canvas in
  // mode 2, so every pixel of the result has the one colour of the picture.
  EXPECT_EQ(events.calls, 901 + 676);
  const Colour* px = s->resultCanvas.pixels();
  EXPECT_EQ(std::count(px, px + kPictureWidthPx * kPictureHeightPx, 0x336699), kPictureWidthPx * kPictureHeightPx);

  // 31 marks "#", after columns 0, 30, ... 900.
  Canvas marks(Session::kWindowTextWidthPx, Session::kWindowTextHeightPx, Session::kWindowTextWidthPx - 1,
               Session::kWindowTextHeightPx - 1);
  marks.setBackColor(s->windowText.backColor());
  marks.currentX = 22, marks.currentY = 30;
  for (int k = 0; k < 31; ++k) marks.print("#", false);
  EXPECT_TRUE(std::equal(marks.pixels(), marks.pixels() + marks.widthPx() * marks.heightPx(), s->windowText.pixels()));
}

TEST(DeformPictureTest, DistancesCarryOverToTheNextGreeting) {
  auto s = test::freshSession();
  s->i1 = 100, s->j1 = 75, s->i2 = 900, s->j2 = 600, s->i3 = 1, s->j3 = 1;
  s->f = 12, s->d = 1;
  deformPicture(*s);
  // The last pixel remapped is (900, 675).
  EXPECT_EQ(s->d1, 1000);
  EXPECT_EQ(s->d2, 75);
  EXPECT_EQ(s->d3, std::floor(std::sqrt(899.0 * 899 + 674.0 * 674)));

  // A greeting in a mode without distances reads them as they were left.
  s->f = 2, s->d = 2;
  s->i1 = s->j1 = s->i2 = s->j2 = s->i3 = s->j3 = 450;
  deformPicture(*s);
  EXPECT_EQ(s->d1, 1000);
  EXPECT_EQ(s->d2, 75);
}

// ---- the passes on several threads -----------------------------------------

// A session whose work canvas holds a varied picture (colours from the whole
// range, so the colour modes reach long arms) and whose remapped area is
// sir x vis units: small enough for a table of all modes, large enough for
// uneven blocks on every thread count.
std::unique_ptr<Session> sessionToDeform(double mode, double offsetMode, std::uint32_t generator, int threads) {
  auto s = test::freshSession();
  s->workers.setThreads(threads);
  for (int y = 0; y < kPictureHeightPx; ++y)
    for (int x = 0; x < kPictureWidthPx; ++x)
      s->workCanvas.setPixel(x, y, static_cast<Colour>((x * 2654435761u + y * 40503u) & 0xFFFFFF));
  s->sir = 180, s->vis = 135;
  s->f = mode, s->d = offsetMode;
  s->bb1 = 300, s->bb2 = 0, s->bb3 = 7, s->bb4 = 90, s->bb5 = 500, s->bb6 = 1000, s->bb7 = 6;
  s->i1 = 30, s->j1 = 20, s->i2 = 170, s->j2 = 100, s->i3 = 90, s->j3 = 135;
  s->d1 = 123, s->d2 = 45, s->d3 = 678;  // as an earlier greeting left them
  s->ddrgb = static_cast<std::int16_t>(generator % 3) - 1;
  s->rnd.setState(generator);
  s->windowText.currentX = 22, s->windowText.currentY = 30;
  return s;
}

// Every session variable the deformation writes, with its name.
std::vector<std::pair<const char*, double>> leftBehind(const Session& s) {
  return {{"i", s.i},       {"j", s.j},         {"fi1", s.fi1},   {"fi2", s.fi2},   {"fi3", s.fi3},
          {"r1", s.r1},     {"r2", s.r2},       {"r3", s.r3},     {"dfi1", s.dfi1}, {"dfi2", s.dfi2},
          {"dfi3", s.dfi3}, {"cikel", s.cikel}, {"drgb", s.drgb}, {"d1", s.d1},     {"d2", s.d2},
          {"d3", s.d3},     {"di1", s.di1},     {"dj1", s.dj1},   {"di2", s.di2},   {"dj2", s.dj2},
          {"id", s.id},     {"jd", s.jd},       {"barva", s.barva}, {"barvap", s.barvap}, {"re1", s.re1},
          {"gr1", s.gr1},   {"bl1", s.bl1},     {"re3", s.re3},   {"gr3", s.gr3},   {"bl3", s.bl3},
          {"generator", static_cast<double>(s.rnd.state())}, {"draws", static_cast<double>(s.rnd.draws())}};
}

bool sameBitmap(const Canvas& a, const Canvas& b) {
  return std::equal(a.pixels(), a.pixels() + a.widthPx() * a.heightPx(), b.pixels());
}

void expectSameDeformation(const Session& serial, const Session& s, const std::string& what) {
  const auto expected = leftBehind(serial), got = leftBehind(s);
  for (size_t k = 0; k < expected.size(); ++k)
    EXPECT_EQ(got[k].second, expected[k].second) << what << ": " << expected[k].first;
  EXPECT_TRUE(sameBitmap(s.workCanvas, serial.workCanvas)) << what << ": workCanvas";
  EXPECT_TRUE(sameBitmap(s.copyCanvas, serial.copyCanvas)) << what << ": copyCanvas";
  EXPECT_TRUE(sameBitmap(s.resultCanvas, serial.resultCanvas)) << what << ": resultCanvas";
  EXPECT_TRUE(sameBitmap(s.windowText, serial.windowText)) << what << ": the progress marks";
}

TEST(DeformThreadsTest, EveryModeGivesTheSerialPictureAndVariables) {
  const double offsetModes[] = {1, 2, 3, 7};  // 7: as left by motif kind 13
  const std::uint32_t generators[] = {0x000001, 0x5A17C3, 0xFFFFFF};
  for (double mode = 0; mode <= 14; ++mode) {  // 0 and 14: no such mode, the arms stay still
    for (double offsetMode : offsetModes) {
      for (std::uint32_t generator : generators) {
        auto serial = sessionToDeform(mode, offsetMode, generator, 1);
        deformPicture(*serial);
        for (int threads : {2, 3}) {
          auto s = sessionToDeform(mode, offsetMode, generator, threads);
          deformPicture(*s);
          expectSameDeformation(*serial, *s,
                                "mode " + std::to_string(mode) + ", offset mode " + std::to_string(offsetMode) +
                                    ", generator " + std::to_string(generator) + ", threads " + std::to_string(threads));
        }
      }
    }
  }
}

// The passes as remapPixel runs them one pixel after another, every arm
// component worked out for every pixel: columns into workCanvas, then rows onto
// resultCanvas, each pass reading the snapshot taken before it.
void deformPixelByPixel(Session& s, double angles[3]) {
  s.fi1 = angles[0], s.fi2 = angles[1], s.fi3 = angles[2];
  s.copyCanvas.copyFrom(s.workCanvas);
  s.cikel = 1;
  for (double i = 0; i <= s.sir; ++i)
    for (double j = 0; j <= s.vis; ++j) s.i = i, s.j = j, remapPixel(s);
  s.copyCanvas.copyFrom(s.workCanvas);
  s.cikel = 2;
  for (double j = 0; j <= s.vis; ++j) {
    s.drgb = static_cast<std::int16_t>(s.drgb + s.ddrgb);
    for (double i = 0; i <= s.sir; ++i) s.i = i, s.j = j, remapPixel(s);
  }
}

// A pass works out only the colour of each pixel before a line's last (in
// offset mode 3 only the arm components of the source point), and every
// variable for the last: what it leaves is still what every pixel's full
// remapping leaves, in every mode and offset mode.
TEST(DeformThreadsTest, PassesLeaveWhatFullRemappingLeaves) {
  for (double offsetMode : {1.0, 2.0, 3.0, 7.0}) {
    for (double mode = 1; mode <= 13; ++mode) {
      for (int threads : {1, 2}) {
        auto reference = sessionToDeform(mode, offsetMode, 0x5A17C3, 1);
        auto s = sessionToDeform(mode, offsetMode, 0x5A17C3, threads);
        s->r1 = reference->r1 = 90, s->r2 = reference->r2 = 120, s->r3 = reference->r3 = 60;
        s->dfi1 = reference->dfi1 = 4e-6, s->dfi2 = reference->dfi2 = 9e-6, s->dfi3 = reference->dfi3 = 2e-5;
        double angles[3] = {1.1, 2.2, 3.3};
        deformPixelByPixel(*reference, angles);
        s->fi1 = angles[0], s->fi2 = angles[1], s->fi3 = angles[2];
        deformColumns(*s);
        deformRows(*s);
        const std::string what = "mode " + std::to_string(mode) + ", offset mode " + std::to_string(offsetMode) +
                                 ", threads " + std::to_string(threads);
        const auto expected = leftBehind(*reference), got = leftBehind(*s);
        for (size_t k = 2; k < expected.size(); ++k)  // i and j: the loops' own counters differ
          EXPECT_EQ(got[k].second, expected[k].second) << what << ": " << expected[k].first;
        EXPECT_TRUE(sameBitmap(s->workCanvas, reference->workCanvas)) << what << ": workCanvas";
        EXPECT_TRUE(sameBitmap(s->resultCanvas, reference->resultCanvas)) << what << ": resultCanvas";
      }
    }
  }
}

// What the window could see at one event point: the session's variables and
// the two shown canvases, summed.
struct EventPoint {
  std::vector<std::pair<const char*, double>> variables;
  std::uint64_t result = 0, marks = 0;
  bool operator==(const EventPoint&) const = default;
};

std::uint64_t checksum(const Canvas& c) {
  std::uint64_t sum = 0;
  for (int k = 0; k < c.widthPx() * c.heightPx(); ++k) sum = sum * 31 + static_cast<std::uint32_t>(c.pixels()[k]);
  return sum;
}

// Records every event point, and abandons the greeting at one of them.
class RecordingEvents final : public EventPump {
 public:
  RecordingEvents(const Session& s, long stopAt) : s_(s), stopAt_(stopAt) {}
  void doEvents() override {
    seen.push_back({leftBehind(s_), checksum(s_.resultCanvas), checksum(s_.windowText)});
    if (static_cast<long>(seen.size()) == stopAt_) throw GreetingAbandoned{};
  }
  std::vector<EventPoint> seen;

 private:
  const Session& s_;
  long stopAt_;
};

// At every event point (where a command pressed meanwhile runs) the session
// and the shown canvases are as the serial loop leaves them, also when the
// greeting is abandoned there in the middle of either pass.
TEST(DeformThreadsTest, EveryEventPointSeesTheSerialState) {
  const long columns = 181;
  for (long stopAt : {0L, 40L, columns + 70}) {
    for (double mode : {3.0, 13.0}) {
      auto serial = sessionToDeform(mode, 2, 0x2468AC, 1);
      RecordingEvents serialEvents(*serial, stopAt);
      serial->events = &serialEvents;
      try {
        deformPicture(*serial);
      } catch (const GreetingAbandoned&) {
      }
      auto s = sessionToDeform(mode, 2, 0x2468AC, 3);
      RecordingEvents events(*s, stopAt);
      s->events = &events;
      try {
        deformPicture(*s);
      } catch (const GreetingAbandoned&) {
      }
      const std::string what = "mode " + std::to_string(mode) + ", stopped at event " + std::to_string(stopAt);
      ASSERT_EQ(events.seen.size(), serialEvents.seen.size()) << what;
      for (size_t k = 0; k < events.seen.size(); ++k) ASSERT_TRUE(events.seen[k] == serialEvents.seen[k]) << what << ": event " << k;
      expectSameDeformation(*serial, *s, what);
    }
  }
}

}  // namespace
}  // namespace lumora
