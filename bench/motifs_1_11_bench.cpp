// One call of each motif generator of kinds 1 to 11 on a painted strip. The
// work canvas keeps what earlier calls drew, as it does within a picture.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Startup.h"
#include "colour/Colour.h"
#include "motifs/Motifs.h"

namespace lumora {
namespace {

// A session after start-up with a palette strip painted and a background on
// Picture1, as the composer leaves it before the first generator runs.
std::unique_ptr<Session> sessionReadyForMotifs() {
  auto s = std::make_unique<Session>();
  applySettings(*s);
  s->rnd.setState(0x123456);
  generatePalette(*s);
  s->Picture1.setBackColor(sampleStripColour(*s, 300));
  s->rnd.setState(0xABCDEF);
  return s;
}

void runKind(benchmark::State& state, int kind) {
  auto s = sessionReadyForMotifs();
  const MotifGenerator generate = kMotifGenerators[kind - 1];
  for (auto _ : state) generate(*s);
  state.SetItemsProcessed(state.iterations());
}

void BM_MotifGradientBands(benchmark::State& state) { runKind(state, 1); }
void BM_MotifRayFan(benchmark::State& state) { runKind(state, 2); }
void BM_MotifRingedEllipse(benchmark::State& state) { runKind(state, 3); }
void BM_MotifFanTriangles(benchmark::State& state) { runKind(state, 4); }
void BM_MotifDotSweep(benchmark::State& state) { runKind(state, 5); }
void BM_MotifCircleCluster(benchmark::State& state) { runKind(state, 6); }
void BM_MotifBarBlocks(benchmark::State& state) { runKind(state, 7); }
void BM_MotifExtrudedLetter(benchmark::State& state) { runKind(state, 8); }
void BM_MotifDottedBall(benchmark::State& state) { runKind(state, 9); }
void BM_MotifColourWheel(benchmark::State& state) { runKind(state, 10); }  // 37,800 segments: under 4 ms
void BM_MotifPetalRose(benchmark::State& state) { runKind(state, 11); }    // 37,800 segments: under 4 ms

BENCHMARK(BM_MotifGradientBands)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifRayFan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifRingedEllipse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifFanTriangles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifDotSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifCircleCluster)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifBarBlocks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifExtrudedLetter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifDottedBall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifColourWheel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifPetalRose)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumora
