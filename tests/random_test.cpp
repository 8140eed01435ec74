/*
 * Tests the Random generator, which steps a 24-bit state as state * 0xFD43FD + 0xC39EC3 mod 2^24
 * and returns state / 2^24. It counts draws, gives a sequence set by the seed alone after restart
 * and randomize, and has skip match that many draws.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Random.h"

namespace lumora {
namespace {

TEST(RandomTest, StepsTheStateAsDocumented) {
  Random r;
  r.setState(0);
  // s = (0 * 0xFD43FD + 0xC39EC3) mod 2^24, then (s * 0xFD43FD + 0xC39EC3) mod 2^24.
  EXPECT_FLOAT_EQ(r.next(), 0xC39EC3 / 16777216.0f);
  // The product overflows 32 bits, but unsigned wraparound keeps the low 24 bits right because
  // 2^24 divides 2^32.
  const std::uint32_t second = (0xC39EC3u * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  EXPECT_FLOAT_EQ(r.next(), second / 16777216.0f);
  EXPECT_EQ(r.draws(), 2u);
}

TEST(RandomTest, RestartDependsOnTheSeedAlone) {
  Random a, b;
  a.setState(0x111111);
  b.setState(0xFEDCBA);
  // These extra draws on b show that restart forgets the earlier state and draws.
  for (int k = 0; k < 17; ++k) b.next();
  a.restart();
  b.restart();
  a.randomize(4399015);
  b.randomize(4399015);
  for (int k = 0; k < 100; ++k) ASSERT_EQ(a.next(), b.next());
}

TEST(RandomTest, AnaAndBoChoosePalette24) {
  // Seed of the friend "Ana" and the own name "Bo".
  Random r;
  r.restart();
  r.randomize(4399015);
  // floor(u * 26 + 1) maps a draw in [0, 1) to 1..26, and this seed's first draw lands on 24.
  EXPECT_EQ(static_cast<int>(std::floor(static_cast<double>(r.next()) * 26 + 1)), 24);
}

TEST(RandomTest, SkipLeavesTheSequenceWhereDrawingWould) {
  for (std::uint32_t start : {0x000000u, 0x123456u, 0xFFFFFFu}) {
    // The last count is more than 2^24 steps, so skip must handle counts past the state's range.
    for (std::uint64_t n : {0ull, 1ull, 2ull, 6ull, 4055ull, 16777216ull + 5}) {
      Random drawn, skipped;
      drawn.setState(start);
      skipped.setState(start);
      for (std::uint64_t k = 0; k < n; ++k) drawn.next();
      skipped.skip(n);
      EXPECT_EQ(skipped.state(), drawn.state()) << start << " + " << n;
      EXPECT_EQ(skipped.draws(), n);
    }
  }
}

TEST(RandomTest, DrawsStayInTheUnitInterval) {
  Random r;
  r.setState(0xFFFFFF);
  for (int k = 0; k < 100000; ++k) {
    const float u = r.next();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
  }
}

}  // namespace
}  // namespace lumora
