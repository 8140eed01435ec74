#include <gtest/gtest.h>

#include "platform/Numbers.h"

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
