#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/Numbers.h"
#include "platform/RepeatedSum.h"

namespace lumora {
namespace {

TEST(NumbersTest, IntIsTheFloor) {
  EXPECT_EQ(floorToInt(-4.3), -5);
  EXPECT_EQ(floorToInt(4.9), 4);
  EXPECT_EQ(floorToInt(-0.0), 0);
}

TEST(NumbersTest, ConversionRoundsHalfToEven) {
  struct Case { double in, out; } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {25.5, 26}, {24.5, 24}, {2.51, 3}};
  for (const Case& c : cases) EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
}

TEST(NumbersTest, RgbCapsComponentsAt255) {
  EXPECT_EQ(rgb(86, 52, 18), 1193046);
  EXPECT_EQ(rgb(300, 0, 0), 255);
  EXPECT_EQ(rgb(0, 1143, 0), 255 * 256);
  EXPECT_EQ(rgb(0, 0, 256), 255 * 65536);
  EXPECT_EQ(rgb(254.5, 0.5, 1.5), 254 + 0 + 2 * 65536);  // halves to even
}

TEST(NumbersTest, ModRoundsOperandsAndKeepsTheSignOfTheLeft) {
  EXPECT_EQ(modInt(1193046, 256), 86);
  EXPECT_EQ(modInt(-1, 256), -1);
  EXPECT_EQ(modInt(255.5, 256), 0);  // 255.5 rounds to 256
}

}  // namespace
}  // namespace lumora

namespace lumora {
namespace {

double addedOneByOne(double x, double dx, std::uint64_t times) {
  for (std::uint64_t k = 0; k < times; ++k) x += dx;
  return x;
}

// The angles of the deformation passes and the awkward cases: across powers
// of two, half an ulp (ties to even), increments that vanish, zero and
// negative starts and increments.
TEST(RepeatedSumTest, SkippingAheadLeavesWhatTheLoopLeaves) {
  const double ulpAt1 = std::ldexp(1.0, -52);
  const double starts[] = {0.0, 1e-300, 0.37, 1.1, std::nextafter(2.0, 0.0), 2.0, 3.3, 6.2829, std::nextafter(8.0, 0.0), -1.5};
  const double increments[] = {4e-6, 9.1234567e-6, 2.9e-5, 1e-6 / 3, ulpAt1 * 0.5, ulpAt1 * 1.5, ulpAt1 * 0.49, ulpAt1 * 3.5,
                               0.7, -2e-5, 0.0};
  for (double x : starts)
    for (double dx : increments)
      for (std::uint64_t times : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{7}, std::uint64_t{5408},
                                  std::uint64_t{609076}})
        EXPECT_EQ(afterRepeatedAdditions(x, dx, times), addedOneByOne(x, dx, times))
            << "x " << x << ", dx " << dx << ", times " << times;
}

}  // namespace
}  // namespace lumora
