// Raw canvas throughput: segments, circle outlines and filled discs.
#include <benchmark/benchmark.h>

#include "raster/Canvas.h"
#include "platform/Random.h"
#include "session/PictureSizes.h"

namespace lumora {
namespace {


// Segments of 50 to 90 pixels in every direction, all on the canvas.
void BM_Segments(benchmark::State& state) {
  Canvas c(kPictureWidthPx, kPictureHeightPx, kPictureWidthUnits, kPictureHeightUnits);
  Random r;
  std::vector<float> coords;
  // All 4096 segments are made before timing, so the timed loop measures only the line call.
  for (int k = 0; k < 4096; ++k) {
    const float x = 100 + r.next() * 700, y = 100 + r.next() * 475;
    const float len = 50 + r.next() * 40, angle = r.next() * 6.2831853f;
    coords.insert(coords.end(), {x, y, x + len * std::cos(angle), y + len * std::sin(angle)});
  }
  size_t k = 0;
  for (auto _ : state) {
    c.line(coords[k], coords[k + 1], coords[k + 2], coords[k + 3], 0x123456);
    // Steps four floats per call and wraps after the last segment, reusing the same segments in
    // order.
    k = (k + 4) % coords.size();
  }
  // One item per call, so the reported rate is calls per second.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Segments);

// Circle outlines of radius 1 to 30.
void BM_CircleOutlines(benchmark::State& state) {
  Canvas c(kPictureWidthPx, kPictureHeightPx, kPictureWidthUnits, kPictureHeightUnits);
  int k = 0;
  for (auto _ : state) {
    // Centres step 37 and 53 pixels per call within x 40 to 859 and y 40 to 639, and the radius
    // cycles from 1 to 30.
    c.circle(static_cast<float>(40 + (k * 37) % 820), static_cast<float>(40 + (k * 53) % 600), static_cast<float>(1 + k % 30), 0x654321);
    ++k;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CircleOutlines);

// Filled discs of radius 2.
void BM_FilledDiscs(benchmark::State& state) {
  Canvas c(kPictureWidthPx, kPictureHeightPx, kPictureWidthUnits, kPictureHeightUnits);
  // Fill style and colour are set once, outside the timed loop.
  c.setFillStyle(FillStyle::Solid);
  c.setFillColor(0x00FF00);
  int k = 0;
  for (auto _ : state) {
    // Centres stay within x 10 to 889 and y 10 to 664.
    c.circle(static_cast<float>(10 + (k * 37) % 880), static_cast<float>(10 + (k * 53) % 655), 2, 0x00FF00);
    ++k;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FilledDiscs);

}  // namespace
}  // namespace lumora
