// One call of each motif generator on a painted strip. The work canvas keeps
// what earlier calls drew, as it does within a picture.
// Targets: kinds 10 and 11 (37,800 segments) under 4 ms, kind 16 (60,000
// filled dots) under 2 ms, kind 22 (47,280 segments) under 5 ms per call.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "compose/Greeting.h"
#include "colour/Colour.h"
#include "motifs/Motifs.h"

namespace lumora {
namespace {

// A session after start-up with a palette strip painted and a background on
// workCanvas, as the composer leaves it before the first generator runs.
std::unique_ptr<Session> sessionReadyForMotifs() {
  auto s = std::make_unique<Session>();
  prepareSession(*s);
  s->rnd.setState(0x123456);
  generatePalette(*s);
  s->workCanvas.setBackColor(sampleStripColour(*s, 300));
  s->rnd.setState(0xABCDEF);
  return s;
}

void BM_Motif(benchmark::State& state, MotifGenerator generate) {
  auto s = sessionReadyForMotifs();
  for (auto _ : state) generate(*s);
  state.SetItemsProcessed(state.iterations());
}

constexpr const char* kKindNames[kMotifKinds] = {
    "GradientBands", "RayFan",         "RingedEllipse", "FanTriangles",   "DotSweep",       "CircleCluster",
    "BarBlocks",     "ExtrudedLetter", "DottedBall",    "ColourWheel",    "PetalRose",      "Starburst",
    "SquareCluster", "DashCluster",    "LissajousTrail", "RandomWalks",   "RaggedBand",     "ShadedRods",
    "ShadedBalls",   "SquarePyramids", "RayPyramids",   "Cones",          "RingTubes"};

// BM_Motif/<kind>_<name> for every kind, in kind order.
const bool registered = [] {
  for (int k = 1; k <= kMotifKinds; ++k) {
    const std::string name = "BM_Motif/" + std::to_string(k) + "_" + kKindNames[k - 1];
    benchmark::RegisterBenchmark(name.c_str(), BM_Motif, kMotifGenerators[k - 1])->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
}  // namespace lumora
