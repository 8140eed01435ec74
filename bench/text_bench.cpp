// The greeting line laid out and printed, in Latin letters (the face's own
// path) and with names in other scripts (fallback faces and raqm). The faces
// and glyphs are found on the first round and kept, as in a running program.
#include <benchmark/benchmark.h>

#include <string>

#include "raster/Canvas.h"
#include "raster/Font.h"
#include "session/PictureSizes.h"

namespace lumora {
namespace {

const char* const kNames[] = {"Ana", "张伟", "محمد علي", "नमस्ते", "🎄"};

void BM_GreetingLine(benchmark::State& state) {
  Canvas c(kPictureWidthPx, kPictureHeightPx, kPictureWidthUnits, kPictureHeightUnits);
  c.setFontSize(14);
  const std::string line = std::string("dragi/a ") + kNames[state.range(0)] +
                           ", veliko sreče v novem letu 2027! Bo           lumora.example ";
  for (auto _ : state) {
    c.currentX = 11;
    c.currentY = 638;
    c.print(line, true);
  }
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_GreetingLine)->DenseRange(0, 4);

}  // namespace
}  // namespace lumora
