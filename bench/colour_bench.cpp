// The palette strip: 100 discs, 16,500 ellipse outlines on a 21-pixel strip.
#include <benchmark/benchmark.h>

#include <memory>

#include "session/Session.h"
#include "compose/Greeting.h"
#include "colour/Colour.h"

namespace lumora {
namespace {

void BM_PaletteStrip(benchmark::State& state) {
  auto s = std::make_unique<Session>();
  prepareSession(*s);
  for (auto _ : state) {
    s->rnd.setState(0x5A5A5A);
    generatePalette(*s);
  }
}
BENCHMARK(BM_PaletteStrip)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumora
