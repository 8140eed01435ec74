// Motif kinds 12 to 23: the draws each call takes, the shades the shaded
// kinds leave on the canvas, and what kinds 13 and 17 leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "TestSession.h"
#include "motifs/Motifs.h"

namespace lumora {
namespace {

constexpr Colour kBackground = 0x030201;  // red 1, green 2, blue 3: no shade of any case below

// A session for generator calls: the strip painted (from a fixed state, or
// in one colour so that every sample gives that colour). Each call starts on
// a Picture1 cleared to kBackground, from a chosen generator state.
struct MotifRun {
  std::unique_ptr<Session> s;

  MotifRun() : s(test::sessionWithStrip()) {}
  explicit MotifRun(Colour stripColour) : s(test::freshSession()) { s->Picture3.setBackColor(stripColour); }

  // One call from drawState; the draws it took.
  std::uint64_t call(MotifGenerator generate, std::uint32_t drawState) {
    s->Picture1.setBackColor(kBackground);
    s->rnd.setState(drawState);
    s->rnd.resetDrawCount();
    generate(*s);
    return s->rnd.draws();
  }
};

constexpr std::uint32_t kStates[] = {0x000001, 0x5A5A5A, 0xC0FFEE, 0x13579B};

TEST(MotifDraws12To23Test, EachCallTakesItsFixedNumberOfDraws) {
  // Per call, two instances each.
  struct Case { int kind; std::uint64_t draws; } cases[] = {
      {12, 2 * (3 + 210)},             // 210 rays per burst, not 211
      {15, 2 * 6},                     // the dot loop draws nothing
      {16, 2 * (4 + 30 * 1000 * 2)},   // 120 008
      {17, 2 * (4 + 200 * 4)},         // four extents per stroke whatever the orientation
      {18, 2 * (4 + 20 * 3)},
      {19, 2 * (5 + 10 * 3)},          // with the unused shape draw
      {20, 2 * (5 + 10 * 3)},          // with the unused shape draw
      {21, 2 * (5 + 10 * 2)},          // five placement draws: r1, rr, k, i, j
      {22, 2 * (5 + 10 * 2)},
      {23, 2 * (4 + 50)},
  };
  MotifRun run;
  for (const Case& c : cases) {
    for (std::uint32_t state : kStates) {
      EXPECT_EQ(run.call(kMotifGenerators[c.kind - 1], state), c.draws) << "kind " << c.kind << ", state " << state;
    }
  }
}

TEST(MotifDraws12To23Test, ClustersDrawPerMarkOfEachInstancesRadius) {
  // Kind 13: 4 + 4 rr per instance (rr 70 to 109); kind 14: 5 + 20 rr (rr 50 to 89).
  struct Case { int kind; double rrBase; std::uint64_t fixed, perRr; } cases[] = {
      {13, 70, 4, 4},
      {14, 50, 5, 20},
  };
  MotifRun run;
  for (const Case& c : cases) {
    for (std::uint32_t state : kStates) {
      Random replay;  // the first instance's rr is the call's first draw
      replay.setState(state);
      const double firstRr = std::floor(static_cast<double>(replay.next()) * 40 + c.rrBase);

      const std::uint64_t draws = run.call(kMotifGenerators[c.kind - 1], state);
      const double lastRr = run.s->rr;
      EXPECT_EQ(draws, 2 * c.fixed + c.perRr * static_cast<std::uint64_t>(firstRr + lastRr))
          << "kind " << c.kind << ", state " << state;
    }
  }
}

TEST(MotifSquareClusterTest, LeavesTheSideOfItsLastSquareAsOffsetMode) {
  MotifRun run;
  for (std::uint32_t state : kStates) {
    run.s->d = 2;  // as the composition may have drawn it
    run.call(motifSquareCluster, state);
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
    run.call(motifRaggedBand, state);
    const Session& s = *run.s;
    const bool vertical = s.nacin == 1;
    const double before = vertical ? s.dj1 : s.di1, after = vertical ? s.dj2 : s.di2;
    auto at = [&](double along) {
      return vertical ? s.Picture1.point(static_cast<float>(s.i), static_cast<float>(s.j + along))
                      : s.Picture1.point(static_cast<float>(s.i + along), static_cast<float>(s.j));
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
  for (std::uint32_t state = 1;; ++state) {
    Random r;
    r.setState(state);
    bool fits = true;
    for (int k = 0; fits && k <= at.back(); ++k) {
      const double drawn = std::floor(static_cast<double>(r.next()) * span + base);
      if (std::find(at.begin(), at.end(), k) != at.end()) fits = drawn == value;
    }
    if (fits) return state;
  }
}

TEST(MotifShadingTest, ShadedKindsLeaveExactlyTheirShadesOfOneSample) {
  // The strip holds one colour, so every sample gives it; the channel values
  // on the canvas are then those of the shading steps, rounded half to even
  // and capped at 255. Ranges of step 1 come from steps of 0.7 and 0.3, which
  // miss no integer on their way.
  struct Case {
    const char* what;
    MotifGenerator generate;
    Colour sample;
    std::uint32_t state;
    std::set<int> red, green, blue;
  } cases[] = {
      {"kind 18, red 60: axis 52, 0 from the eighth line out", motifShadedRods, rgb(60, 120, 250), 0x5A5A5A,
       steps(4, 52, 8) | std::set<int>{0}, steps(32, 112, 8), steps(162, 242, 8)},
      {"kind 19, white, r1 = 49: first disc 209, the 12th 253, white from the 13th", motifShadedBalls,
       rgb(255, 255, 255), stateGiving(49, 20, 30, {0, 35}),
       steps(209, 253, 4) | std::set<int>{255}, steps(209, 253, 4) | std::set<int>{255},
       steps(209, 253, 4) | std::set<int>{255}},
      {"kind 20, r1 = 40: apex c + 67, 41 squares each 3 darker", motifSquarePyramids, rgb(100, 200, 0),
       stateGiving(40, 30, 40, {0, 35}), steps(47, 167, 3), steps(147, 255, 3), steps(1, 67, 3) | std::set<int>{0}},
      {"kind 21, 100 and 20 with r1 = 40: 50 up to 163 and back; 20 clamps to 0", motifRayPyramids,
       rgb(100, 20, 255), stateGiving(40, 30, 40, {0, 25}), steps(50, 163), steps(0, 113), steps(205, 255)},
      {"kind 22, 0 and 100: halves end at 0 and 118, at 52 and 171", motifCones, rgb(0, 100, 255), 0x5A5A5A,
       steps(0, 118), steps(52, 171), steps(207, 255)},
      {"kind 23, (250, 100, 0): red 255 to pair 32, then 254 down; blue 0 from pair 35", motifRingTubes,
       rgb(250, 100, 0), 0x5A5A5A, steps(220, 254, 2) | std::set<int>{255}, steps(70, 168, 2), steps(0, 68, 2)},
  };
  for (const Case& c : cases) {
    MotifRun run(c.sample);
    run.call(c.generate, c.state);
    std::set<int> red, green, blue;
    const Canvas& canvas = run.s->Picture1;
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
