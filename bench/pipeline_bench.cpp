// The greeting pipeline: a whole greeting, the stages besides the motifs,
// each deformation pass by mode, and the bauble tree.
#include <benchmark/benchmark.h>

#include <memory>

#include "session/Session.h"
#include "compose/Greeting.h"
#include "SameNames.h"
#include "colour/Colour.h"
#include "compose/Greeting.h"
#include "deform/Deform.h"
#include "compose/GreetingLine.h"

namespace lumora {
namespace {

std::unique_ptr<Session> startedSession() {
  auto s = std::make_unique<Session>();
  prepareSession(*s);
  return s;
}

// A session whose work canvas holds a varied picture and whose deformation
// parameters are typical values of a greeting.
std::unique_ptr<Session> sessionReadyToDeform(double mode) {
  auto s = startedSession();
  s->rnd.setState(0x2468AC);
  generatePalette(*s);
  for (int y = 0; y < kPictureHeightPx; ++y)
    for (int x = 0; x < kPictureWidthPx; ++x) s->workCanvas.setPixel(x, y, s->paletteStrip.pixel(10, (x + 3 * y) % kStripHeightPx));
  s->f = mode;
  s->d = 2;
  s->bb1 = 300, s->bb2 = 20000, s->bb3 = 15000, s->bb4 = 200, s->bb5 = 500, s->bb6 = 1000, s->bb7 = 10;
  s->i1 = 300, s->j1 = 200, s->i2 = 600, s->j2 = 400, s->i3 = 450, s->j3 = 600;
  s->fi1 = 1.1, s->fi2 = 2.2, s->fi3 = 3.3;
  s->r1 = 80, s->r2 = 120, s->r3 = 60;
  s->dfi1 = 4e-6, s->dfi2 = 9e-6, s->dfi3 = 2e-5;
  return s;
}

// Everything "novo" does, from the names to the greeting line: Arg threads.
void BM_WholeGreeting(benchmark::State& state) {
  auto s = startedSession();
  s->workers.setThreads(static_cast<int>(state.range(0)));
  SameNames names;
  s->prompts = &names;
  for (auto _ : state) newGreeting(*s);
}
BENCHMARK(BM_WholeGreeting)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A greeting's stages besides the motif rounds: strip, name, the two
// deformation passes, the tree and the greeting line.
void BM_GreetingWithoutMotifs(benchmark::State& state) {
  auto s = sessionReadyToDeform(2);
  s->t = "Bo", s->tt = "Ana";
  for (auto _ : state) {
    generatePalette(*s);
    makeImageName(*s);
    deformPicture(*s);
    drawBaubleTree(*s);
    drawGreetingText(*s);
  }
}
BENCHMARK(BM_GreetingWithoutMotifs)->Unit(benchmark::kMillisecond);

// The first pass (column by column into workCanvas): Args deformation mode, threads.
void BM_DeformColumns(benchmark::State& state) {
  auto s = sessionReadyToDeform(static_cast<double>(state.range(0)));
  s->workers.setThreads(static_cast<int>(state.range(1)));
  for (auto _ : state) deformColumns(*s);
  state.SetItemsProcessed(state.iterations() * 901 * 676);
}
BENCHMARK(BM_DeformColumns)->ArgsProduct({benchmark::CreateDenseRange(1, 13, 1), {1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();

// The second pass (row by row onto resultCanvas): Args deformation mode, threads.
void BM_DeformRows(benchmark::State& state) {
  auto s = sessionReadyToDeform(static_cast<double>(state.range(0)));
  s->workers.setThreads(static_cast<int>(state.range(1)));
  for (auto _ : state) deformRows(*s);
  state.SetItemsProcessed(state.iterations() * 901 * 676);
}
BENCHMARK(BM_DeformRows)->ArgsProduct({benchmark::CreateDenseRange(1, 13, 1), {1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();

// 400 baubles of 93 circles on the result canvas.
void BM_BaubleTree(benchmark::State& state) {
  auto s = sessionReadyToDeform(2);
  for (auto _ : state) drawBaubleTree(*s);
}
BENCHMARK(BM_BaubleTree)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumora
