// A whole greeting made in the window, with its event pump running events and
// painting the result canvas, against the same greeting made headless. The
// window's should take at most 1.5 times as long.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "app/Startup.h"
#include "../SameNames.h"
#include "app/MainWindow.h"
#include "compose/Greeting.h"

namespace lumora {
namespace {

void BM_WholeGreetingHeadless(benchmark::State& state) {
  auto s = std::make_unique<Session>();
  prepareSession(*s);
  SameNames names;
  s->prompts = &names;
  for (auto _ : state) newGreeting(*s);
}
BENCHMARK(BM_WholeGreetingHeadless)->Unit(benchmark::kMillisecond);

// "novo" pressed in the shown window: the same greeting, through the window's pump.
void BM_WholeGreetingInWindow(benchmark::State& state) {
  SameNames names;
  MainWindow window(names, [](const QString&) {});
  window.start();
  QApplication::processEvents();
  auto* novo = window.findChild<QPushButton*>("Command5");
  for (auto _ : state) novo->click();
}
BENCHMARK(BM_WholeGreetingInWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumora

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir home;  // start-up makes its output folder here, not in the user's home
  qputenv("HOME", home.path().toLocal8Bit());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
