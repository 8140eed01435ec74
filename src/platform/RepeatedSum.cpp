#include "platform/RepeatedSum.h"

#include <cmath>
#include <limits>

namespace lumora {

namespace {

constexpr double kTwoTo52 = 4503599627370496.0;

// Between two powers of two every double is a whole number of the same ulp.
// While x stays there, x + dx rounds to x plus dx rounded to whole ulps, the
// same number every time, unless dx holds exactly half an ulp more (then the
// tie goes to the even sum, which alternates). So the additions up to the
// next power of two are one multiplication. Returns the additions made, at
// most `times`; none where that does not hold.
std::uint64_t skipWithinBinade(double& x, double dx, std::uint64_t times) {
  if (!(x > 0 && dx > 0 && std::isfinite(x) && std::isfinite(dx))) return 0;
  int exponent = 0;
  std::frexp(x, &exponent);                              // x in [2^(exponent-1), 2^exponent)
  const double ulp = std::ldexp(1.0, exponent - 53);
  if (ulp < 2 * std::numeric_limits<double>::min()) return 0;  // subnormal steps: leave them to the loop
  const double ulpsOfDx = dx / ulp;                       // exact: a power-of-two scaling
  const double stepUlps = std::nearbyint(ulpsOfDx);
  if (std::fabs(ulpsOfDx - stepUlps) == 0.5 || stepUlps >= kTwoTo52) return 0;
  const auto step = static_cast<std::uint64_t>(stepUlps);
  const auto units = static_cast<std::uint64_t>(x / ulp);  // whole: 2^52 .. 2^53 - 1
  if (step == 0) return times;                             // every sum rounds back to x
  const std::uint64_t lastUnit = (std::uint64_t{1} << 53) - 1;
  const std::uint64_t fitting = (lastUnit - units) / step;  // additions that stay below the next power of two
  const std::uint64_t made = fitting < times ? fitting : times;
  x = static_cast<double>(units + made * step) * ulp;
  return made;
}

}  // namespace

double afterRepeatedAdditions(double x, double dx, std::uint64_t times) {
  while (times > 0) {
    const std::uint64_t skipped = skipWithinBinade(x, dx, times);
    times -= skipped;
    if (times == 0) break;
    x += dx;  // the addition that skipping cannot make: across a power of two, or a tie
    --times;
  }
  return x;
}

}  // namespace lumora
