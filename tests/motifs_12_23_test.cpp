// Motif kinds 12 to 23: the shades the shaded kinds leave on the canvas, and
// what kinds 13 and 17 leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "support/MotifRun.h"

namespace lumora {
namespace {

using test::MotifRun;

constexpr Colour kBackground = MotifRun::kBackground;
constexpr std::uint32_t kStates[] = {0x000001, 0x5A5A5A, 0xC0FFEE, 0x13579B};

TEST(MotifSquareClusterTest, LeavesTheSideOfItsLastSquareAsOffsetMode) {
  MotifRun run;
  for (std::uint32_t state : kStates) {
    run.s->d = 2;  // as the composition may have drawn it
    run.run(13, state);
    EXPECT_EQ(run.s->d, std::floor(run.s->r / 3 + 5)) << state;
    EXPECT_GE(run.s->d, 5);
    EXPECT_LE(run.s->d, 41);
  }
}

TEST(MotifRaggedBandTest, LastStrokeReachesItsOwnExtentsEachSide) {
  // The last stroke of a call lies on top of everything; it spans dj1 above
  // and dj2 below the middle line (vertical strokes) or di1 left and di2
  // right of it (horizontal strokes), and ends there. Checked on the first
  // three calls of each orientation whose last stroke lies inside the canvas.
  MotifRun run;
  int checked[3] = {};
  for (std::uint32_t state = 1; checked[1] < 3 || checked[2] < 3; ++state) {
    run.run(17, state);
    const Session& s = *run.s;
    const bool vertical = s.nacin == 1;
    const double before = vertical ? s.dj1 : s.di1, after = vertical ? s.dj2 : s.di2;
    auto at = [&](double along) {
      return vertical ? s.workCanvas.pixelAt(static_cast<float>(s.i), static_cast<float>(s.j + along))
                      : s.workCanvas.pixelAt(static_cast<float>(s.i + along), static_cast<float>(s.j));
    };
    if (at(-before - 2) == kNoColour || at(after + 2) == kNoColour || checked[static_cast<int>(s.nacin)] == 3) continue;
    ++checked[static_cast<int>(s.nacin)];

    const Colour stroke = static_cast<Colour>(s.barva);
    EXPECT_EQ(vertical ? s.i : s.j, (vertical ? s.i0 : s.j0) + 200) << state;
    EXPECT_EQ(at(-before), stroke) << state;
    EXPECT_EQ(at(after), stroke) << state;
    EXPECT_NE(at(-before - 2), stroke) << state;
    EXPECT_NE(at(after + 2), stroke) << state;
  }
}

// Values from..to in steps of step, both ends included.
std::set<int> steps(int from, int to, int step = 1) {
  std::set<int> v;
  for (int c = from; c <= to; c += step) v.insert(c);
  return v;
}

std::set<int> operator|(std::set<int> a, const std::set<int>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// The first generator state from which each draw numbered in `at` (0 is the
// call's first) gives Int(Rnd * span + base) = value: how a case fixes r1.
std::uint32_t stateGiving(double value, double span, double base, const std::vector<int>& at) {
  return test::firstStateWhere(static_cast<size_t>(at.back()) + 1, [&](const std::vector<float>& u) {
    return std::all_of(at.begin(), at.end(), [&](int k) { return test::intDouble(u[k], span, base) == value; });
  });
}

TEST(MotifShadingTest, ShadedKindsLeaveExactlyTheirShadesOfOneSample) {
  // The strip holds one colour, so every sample gives it; the channel values
  // on the canvas are then those of the shading steps, rounded half to even
  // and capped at 255. Ranges of step 1 come from steps of 0.7 and 0.3, which
  // miss no integer on their way.
  struct Case {
    const char* what;
    int kind;
    Colour sample;
    std::uint32_t state;
    std::set<int> red, green, blue;
  } cases[] = {
      {"kind 18, red 60: axis 52, 0 from the eighth line out", 18, rgb(60, 120, 250), 0x5A5A5A,
       steps(4, 52, 8) | std::set<int>{0}, steps(32, 112, 8), steps(162, 242, 8)},
      {"kind 19, white, r1 = 49: first disc 209, the 12th 253, white from the 13th", 19,
       rgb(255, 255, 255), stateGiving(49, 20, 30, {0, 35}),
       steps(209, 253, 4) | std::set<int>{255}, steps(209, 253, 4) | std::set<int>{255},
       steps(209, 253, 4) | std::set<int>{255}},
      {"kind 20, r1 = 40: apex c + 67, 41 squares each 3 darker", 20, rgb(100, 200, 0),
       stateGiving(40, 30, 40, {0, 35}), steps(47, 167, 3), steps(147, 255, 3), steps(1, 67, 3) | std::set<int>{0}},
      {"kind 21, 100 and 20 with r1 = 40: 50 up to 163 and back; 20 clamps to 0", 21,
       rgb(100, 20, 255), stateGiving(40, 30, 40, {0, 25}), steps(50, 163), steps(0, 113), steps(205, 255)},
      {"kind 22, 0 and 100: halves end at 0 and 118, at 52 and 171", 22, rgb(0, 100, 255), 0x5A5A5A,
       steps(0, 118), steps(52, 171), steps(207, 255)},
      {"kind 23, (250, 100, 0): red 255 to pair 32, then 254 down; blue 0 from pair 35", 23,
       rgb(250, 100, 0), 0x5A5A5A, steps(220, 254, 2) | std::set<int>{255}, steps(70, 168, 2), steps(0, 68, 2)},
  };
  for (const Case& c : cases) {
    MotifRun run(c.sample);
    run.run(c.kind, c.state);
    std::set<int> red, green, blue;
    const Canvas& canvas = run.s->workCanvas;
    for (int y = 0; y < canvas.heightPx(); ++y) {
      for (int x = 0; x < canvas.widthPx(); ++x) {
        const Colour p = canvas.pixel(x, y);
        if (p == kBackground) continue;
        red.insert(p & 0xFF);
        green.insert((p >> 8) & 0xFF);
        blue.insert((p >> 16) & 0xFF);
      }
    }
    EXPECT_EQ(red, c.red) << c.what;
    EXPECT_EQ(green, c.green) << c.what;
    EXPECT_EQ(blue, c.blue) << c.what;
  }
}

}  // namespace
}  // namespace lumora
