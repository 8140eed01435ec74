// One call of each motif generator of kinds 12 to 23 on a painted strip. The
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

void runKind(benchmark::State& state, MotifGenerator generate) {
  auto s = sessionReadyForMotifs();
  for (auto _ : state) generate(*s);
  state.SetItemsProcessed(state.iterations());
}

void BM_MotifStarburst(benchmark::State& state) { runKind(state, motifStarburst); }
void BM_MotifSquareCluster(benchmark::State& state) { runKind(state, motifSquareCluster); }
void BM_MotifDashCluster(benchmark::State& state) { runKind(state, motifDashCluster); }
void BM_MotifLissajousTrail(benchmark::State& state) { runKind(state, motifLissajousTrail); }
void BM_MotifRandomWalks(benchmark::State& state) { runKind(state, motifRandomWalks); }  // 60,000 dots: under 2 ms
void BM_MotifRaggedBand(benchmark::State& state) { runKind(state, motifRaggedBand); }
void BM_MotifShadedRods(benchmark::State& state) { runKind(state, motifShadedRods); }
void BM_MotifShadedBalls(benchmark::State& state) { runKind(state, motifShadedBalls); }
void BM_MotifSquarePyramids(benchmark::State& state) { runKind(state, motifSquarePyramids); }
void BM_MotifRayPyramids(benchmark::State& state) { runKind(state, motifRayPyramids); }
void BM_MotifCones(benchmark::State& state) { runKind(state, motifCones); }  // 47,280 segments: under 5 ms
void BM_MotifRingTubes(benchmark::State& state) { runKind(state, motifRingTubes); }

BENCHMARK(BM_MotifStarburst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifSquareCluster)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifDashCluster)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifLissajousTrail)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifRandomWalks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifRaggedBand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifShadedRods)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifShadedBalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifSquarePyramids)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifRayPyramids)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifCones)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotifRingTubes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumora
