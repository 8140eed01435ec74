/*
 * Builds a hashed-colour bitmap, deforms it twice through three turning arms (first column by
 * column, then row by row), draws circles and lines, and returns a checksum. The arm angles live
 * in floorGreeting and are advanced inside pass, so the second pass continues from the angles the
 * first one left. Every write goes through plot, which drops any pixel that falls off the bitmap.
 */
#include "FloorReference.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace lumora::bench {

namespace {

constexpr int kWidth = 896, kHeight = 671;        // pixels
constexpr int kColumns = 901, kRows = 676;        // positions of a pass
// Positions run from 0 to 900 and 0 to 675, and these scales map them onto pixels: 900 * 895/900 =
// 895, the last column.
constexpr double kScaleX = 895.0 / 900, kScaleY = 670.0 / 675;

using Bitmap = std::vector<std::uint32_t>;

void plot(Bitmap& b, int x, int y, std::uint32_t c) {
  if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) b[static_cast<size_t>(y) * kWidth + x] = c;
}

// Reflects values near an edge back inward: fold(-3, 900) gives 3 + 5 = 8, and fold(910, 900)
// gives 2 * 895 - 910 = 880.
double fold(double v, double last) {
  if (v < 5) v = std::fabs(v) + 5;
  if (v > last - 5) v = 2 * (last - 5) - v;
  return v;
}

// One pass: every position reads `from` at its moved point and writes `to`.
void pass(const Bitmap& from, Bitmap& to, double angle[3], bool columns) {
  const double turn[3] = {4e-6, 9e-6, 2e-5}, length[3] = {80, 120, 60};
  const int lines = columns ? kColumns : kRows, along = columns ? kRows : kColumns;
  for (int line = 0; line < lines; ++line) {
    for (int k = 0; k < along; ++k) {
      const int i = columns ? line : k, j = columns ? k : line;
      double x = i, y = j;
      for (int arm = 0; arm < 3; ++arm) {
        // angle is the caller's array, so each position turns the arms further from where the
        // previous position, or the previous pass, stopped.
        angle[arm] += turn[arm];
        x += length[arm] * std::cos(angle[arm]);
        y += length[arm] * std::sin(angle[arm]);
      }
      x = fold(x, 900), y = fold(y, 675);
      const int sx = static_cast<int>(std::floor(x * kScaleX + 0.5)), sy = static_cast<int>(std::floor(y * kScaleY + 0.5));
      const bool inside = sx >= 0 && sx < kWidth && sy >= 0 && sy < kHeight;
      // A point that rounds off the bitmap reads as 0 instead of indexing out of range.
      const std::uint32_t c = inside ? from[static_cast<size_t>(sy) * kWidth + sx] : 0;
      plot(to, static_cast<int>(i * kScaleX + 0.5), static_cast<int>(j * kScaleY + 0.5), c);
    }
  }
}

// Midpoint circle outline.
void circle(Bitmap& b, int cx, int cy, int r, std::uint32_t c) {
  // With r = 0 only the centre is plotted; the loop ends once y passes x, after one octant.
  int x = r, y = 0, err = 1 - r;
  while (x >= y) {
    plot(b, cx + x, cy + y, c), plot(b, cx - x, cy + y, c), plot(b, cx + x, cy - y, c), plot(b, cx - x, cy - y, c);
    plot(b, cx + y, cy + x, c), plot(b, cx - y, cy + x, c), plot(b, cx + y, cy - x, c), plot(b, cx - y, cy - x, c);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

// Bresenham line.
void line(Bitmap& b, int x0, int y0, int x1, int y1, std::uint32_t c) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  for (int err = dx + dy;;) {
    plot(b, x0, y0, c);
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

}  // namespace

unsigned floorGreeting() {
  Bitmap work(kWidth * kHeight), copy(kWidth * kHeight), result(kWidth * kHeight), strip(kWidth * kHeight);
  // Fills the source with a multiplicative spread of each index, masked to 24 bits of colour.
  for (size_t k = 0; k < work.size(); ++k) work[k] = static_cast<std::uint32_t>(k * 2654435761u) & 0xFFFFFF;

  double angle[3] = {1.1, 2.2, 3.3};
  // pass must read one bitmap while writing another, so the source is copied before each pass.
  copy = work;
  pass(copy, work, angle, true);
  copy = work;
  pass(copy, result, angle, false);

  unsigned seed = 12345;
  // After the shift the seed is below 2^24, so the int stays non-negative and % n gives 0 to n-1.
  auto next = [&](int n) { return static_cast<int>((seed = seed * 1103515245 + 12345) >> 8) % n; };
  for (int bauble = 0; bauble < 400; ++bauble) {
    const int x = next(kWidth), y = next(kHeight);
    // ring / 3 draws each radius from 0 to 29 three times, in colours that step up by 0x020202.
    for (int ring = 0; ring < 90; ++ring) circle(result, x, y, ring / 3, static_cast<std::uint32_t>(ring * 0x020202));
  }
  for (int disc = 0; disc < 100; ++disc)
    for (int ring = 0; ring < 40; ++ring) circle(strip, 10, next(kHeight), ring / 2, static_cast<std::uint32_t>(ring));
  for (int k = 0; k < 2000; ++k) line(work, next(kWidth), 0, next(kWidth), kHeight - 1, static_cast<std::uint32_t>(k));

  unsigned sum = 0;
  for (std::uint32_t c : result) sum = sum * 31 + c;
  // Adding one pixel each of work and strip keeps their drawing part of the result.
  return sum + work[12345] + strip[999];
}

}  // namespace lumora::bench
