// The source pixels of runs of positions on every vector width the processor
// has, against the canvas's own mapping of units onto pixels.
#include "deform/SourcePixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "raster/Canvas.h"
#include "session/PictureSizes.h"

namespace lumora::deform {
namespace {

constexpr double kSir = 900, kVis = 675;

// Every width this processor has.
std::vector<TrigLanes> lanesHere() {
  std::vector<TrigLanes> lanes;
  for (TrigLanes l : {TrigLanes::Eight, TrigLanes::Four, TrigLanes::One})
    if (static_cast<int>(l) <= static_cast<int>(processorLanes())) lanes.push_back(l);
  return lanes;
}

// One array per value of SourceRun, position k at [k].
struct Positions {
  std::vector<double> i, j, a1, a2, a3, cos1, sin1, cos2, sin2, cos3, sin3, o1, o2, o3;

  void add(std::vector<double> values) {
    std::vector<double>* arrays[] = {&i, &j, &a1, &a2, &a3, &cos1, &sin1, &cos2, &sin2, &cos3, &sin3, &o1, &o2, &o3};
    for (size_t n = 0; n < values.size(); ++n) arrays[n]->push_back(values[n]);
  }
  size_t size() const { return i.size(); }

  SourceRun run(SourceRule rule, const Canvas& snapshot) const {
    return {rule, i.data(), j.data(), a1.data(), a2.data(), a3.data(), cos1.data(), sin1.data(), cos2.data(),
            sin2.data(), cos3.data(), sin3.data(), o1.data(), o2.data(), o3.data(), kSir, kVis,
            snapshot.pxPerUnitX(), snapshot.pxPerUnitY(), static_cast<double>(snapshot.widthPx()),
            static_cast<double>(snapshot.heightPx())};
  }
};

// The source point by the rule, folded back at each edge once, and the
// snapshot's pixel under it as a single-precision point.
long expectedSource(const Positions& p, size_t k, SourceRule rule, const Canvas& snapshot) {
  double id, jd;
  if (rule == SourceRule::OneArmEach) {
    id = p.i[k] + p.a1[k] * p.cos1[k] + p.o2[k];
    jd = p.j[k] + p.a2[k] * p.sin2[k] + p.o3[k];
  } else {
    id = p.i[k] + p.a1[k] * p.cos1[k] + p.a2[k] * p.cos2[k] + p.a3[k] * p.cos3[k];
    jd = p.j[k] + p.a1[k] * p.sin1[k] + p.a2[k] * p.sin2[k] + p.a3[k] * p.sin3[k];
    if (rule == SourceRule::ThreeArmsAndOffsets) id += p.o1[k], jd += p.o2[k];
  }
  auto fold = [](double v, double length) {
    if (v < 5) v = std::fabs(v) + 5;
    if (v > length - 5) v = 2 * (length - 5) - v;
    return v;
  };
  const int px = snapshot.toPxX(static_cast<float>(fold(id, kSir)));
  const int py = snapshot.toPxY(static_cast<float>(fold(jd, kVis)));
  return snapshot.inside(px, py) ? static_cast<long>(py) * snapshot.widthPx() + px : -1;
}

// Random positions over and beyond the canvas, and the edges: the folds'
// borders, a half pixel either side, points beyond twice the canvas,
// infinities and NaN. Not a whole number of any width, so that every width
// leaves some over.
Positions testPositions() {
  Positions p;
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  for (const double edge : {5.0, std::nextafter(5.0, 0.0), 895.0, std::nextafter(895.0, 900.0), 670.0, 1790.0, 0.0,
                            -0.0, -5.0, 0.5 / (895.0 / 900), 450.5, 2000.0, -3000.0, 1e7, -1e9, 1e300, inf, -inf, nan})
    for (const double other : {300.0, edge})
      p.add({edge, other, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0});
  std::mt19937_64 random(2027);
  std::uniform_real_distribution<double> place(-200, 1100), length(-160, 160), unit(-1, 1), offset(0, 112);
  while (p.size() % 8 != 5 || p.size() < 5000)
    p.add({place(random), place(random), length(random), length(random), length(random), unit(random), unit(random),
           unit(random), unit(random), unit(random), unit(random), std::floor(offset(random)), std::floor(offset(random)),
           std::floor(offset(random))});
  return p;
}

TEST(SourcePixelsTest, EveryWidthFindsTheCanvassPixelUnderTheFoldedPoint) {
  const Canvas snapshot(kPictureWidthPx, kPictureHeightPx, kPictureWidthUnits, kPictureHeightUnits);
  const Positions p = testPositions();
  for (const SourceRule rule : {SourceRule::ThreeArms, SourceRule::ThreeArmsAndOffsets, SourceRule::OneArmEach})
    for (const TrigLanes lanes : lanesHere()) {
      SCOPED_TRACE(testing::Message() << "rule " << static_cast<int>(rule) << ", lanes " << static_cast<int>(lanes));
      std::vector<long> sources(p.size(), -2);
      findSourcePixels(p.run(rule, snapshot), p.size(), sources.data(), lanes);
      int reported = 0;
      for (size_t k = 0; k < p.size() && reported < 5; ++k) {
        const long expected = expectedSource(p, k, rule, snapshot);
        if (sources[k] != expected) ++reported;
        EXPECT_EQ(sources[k], expected) << "position " << k << ": " << p.i[k] << ", " << p.j[k];
      }
    }
}

}  // namespace
}  // namespace lumora::deform
