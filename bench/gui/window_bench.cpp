// A whole greeting made in the window, with its event pump running events and
// painting the result canvas, against the same greeting made headless, the
// two one after the other so that both meet the machine alike (a shared
// machine's speed drifts from second to second). The window's should take
// at most 1.2 times as long: the medians and their ratio are reported.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <vector>

#include "app/Startup.h"
#include "../Medians.h"
#include "../SameNames.h"
#include "app/MainWindow.h"
#include "compose/Greeting.h"

namespace lumora {
namespace {

template <typename Greeting>
double timed(Greeting greeting) {
  const auto start = std::chrono::steady_clock::now();
  greeting();
  return milliseconds(std::chrono::steady_clock::now() - start);
}

// One iteration: the greeting headless, then "novo" pressed in the shown window.
void BM_WholeGreetingInWindowAgainstHeadless(benchmark::State& state) {
  auto headless = std::make_unique<Session>();
  prepareSession(*headless);
  SameNames names;
  headless->prompts = &names;

  MainWindow window(names, [](const QString&) {});
  window.start();
  QApplication::processEvents();
  auto* novo = window.findChild<QPushButton*>("Command5");

  std::vector<double> alone, inWindow;
  for (auto _ : state) {
    alone.push_back(timed([&] { newGreeting(*headless); }));
    inWindow.push_back(timed([&] { novo->click(); }));
  }
  state.counters["headless_ms"] = median(alone);
  state.counters["window_ms"] = median(inWindow);
  state.counters["window_vs_headless"] = median(inWindow) / median(alone);
}
BENCHMARK(BM_WholeGreetingInWindowAgainstHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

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
