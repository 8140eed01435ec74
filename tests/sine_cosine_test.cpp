#include "platform/SineCosine.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace lumora {
namespace {

// The library's own functions, called as functions: the compiler may not
// fold or fuse them into anything else.
double (*volatile librarySin)(double) = std::sin;
double (*volatile libraryCos)(double) = std::cos;
void (*volatile librarySinCos)(double, double*, double*) = ::sincos;

// The same double, bit for bit (any NaN matches any NaN).
bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) || (std::isnan(a) && std::isnan(b)); }

void expectTheLibrarysValues(const std::vector<double>& angles, TrigLanes lanes);

// Every width this processor has, the widest first.
std::vector<TrigLanes> lanesHere() {
  std::vector<TrigLanes> lanes;
  for (TrigLanes l : {TrigLanes::Eight, TrigLanes::Four, TrigLanes::One})
    if (static_cast<int>(l) <= static_cast<int>(processorLanes())) lanes.push_back(l);
  return lanes;
}

// Every angle through the three runs on every width against the library, one call per angle.
void expectTheLibrarysValues(const std::vector<double>& angles) {
  for (const TrigLanes lanes : lanesHere()) {
    SCOPED_TRACE(static_cast<int>(lanes));
    expectTheLibrarysValues(angles, lanes);
  }
}

// Where the library reduces by its longer 2/pi, the values are our own: the
// one-angle functions' on every width.
struct Expected {
  double sine, cosine, sineAlone, cosineAlone;
};
Expected expectedOf(double angle) {
  if (std::fabs(angle) >= 105414350.0 && std::isfinite(angle)) {
    const SineAndCosine both = sineAndCosineOf(angle);
    return {both.sine, both.cosine, sineOf(angle), cosineOf(angle)};
  }
  Expected e;
  librarySinCos(angle, &e.sine, &e.cosine);
  e.sineAlone = librarySin(angle);
  e.cosineAlone = libraryCos(angle);
  return e;
}

void expectTheLibrarysValues(const std::vector<double>& angles, TrigLanes lanes) {
  const size_t n = angles.size();
  std::vector<double> sines(n), cosines(n), sinesAlone(n), cosinesAlone(n);
  sinesAndCosines(angles.data(), n, sines.data(), cosines.data(), lanes);
  sinesOf(angles.data(), n, sinesAlone.data(), lanes);
  cosinesOf(angles.data(), n, cosinesAlone.data(), lanes);
  int reported = 0;
  for (size_t k = 0; k < n && reported < 5; ++k) {
    const Expected e = expectedOf(angles[k]);
    const double sine = e.sine, cosine = e.cosine;
    const bool right = same(sines[k], sine) && same(cosines[k], cosine) && same(sinesAlone[k], e.sineAlone) &&
                       same(cosinesAlone[k], e.cosineAlone);
    if (!right) ++reported;
    EXPECT_TRUE(right) << std::hexfloat << "angle " << angles[k] << ": sincos " << sines[k] << " " << cosines[k]
                       << " (library " << sine << " " << cosine << "), sin " << sinesAlone[k] << ", cos "
                       << cosinesAlone[k];
  }
}

// The deformation's angles (0 to about 25, both signs for good measure), and
// every range the computation takes its own way: near zero (the series and
// the table), near pi/2, reduced by quarter turns, and far out, where the
// values are our own.
TEST(SineCosineTest, RandomAnglesOfEveryRangeGiveTheLibrarysValues) {
  struct Range { double low, high; } ranges[] = {
      {0, 30},         {-30, 0},   {0, 0.126},     {0.1, 0.86},  {0.85, 2.43}, {-2.43, -0.85},
      {2.4, 2.45},     {3, 1e3},   {1e3, 1.1e8},   {1e8, 1e12},  {-1e-7, 1e-7},
  };
  std::mt19937_64 generator(20261213);
  for (const Range& r : ranges) {
    std::uniform_real_distribution<double> angle(r.low, r.high);
    std::vector<double> angles(100003);  // not a multiple of four or eight: the last go one by one
    for (double& a : angles) a = angle(generator);
    SCOPED_TRACE(r.low);
    expectTheLibrarysValues(angles);
  }
}

TEST(SineCosineTest, TheRangesEdgesAndTheAnglesWithoutASineGiveTheLibrarysValues) {
  auto fromWord = [](std::uint64_t upper) { return std::bit_cast<double>(upper << 32); };
  std::vector<double> edges = {0.0, -0.0, 1e-310, std::ldexp(1.0, -27), std::ldexp(1.0, -26), 0.126, 0.85546875,
                               fromWord(0x400368fd), 105414350.0, fromWord(0x419921fb), M_PI_4, M_PI_2, M_PI, 3 * M_PI_2,
                               2 * M_PI, 6.283, 1e300, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::max()};
  std::vector<double> angles;
  for (const double edge : edges)
    for (const double sign : {1.0, -1.0}) {
      const double x = sign * edge;
      angles.insert(angles.end(), {x, std::nextafter(x, -INFINITY), std::nextafter(x, INFINITY)});
    }
  expectTheLibrarysValues(angles);
}

}  // namespace
}  // namespace lumora
