// A whole greeting made in the window, with its event pump running events and
// painting the result canvas, against the same greeting made headless; each
// made again and again, as "novo" pressed again and again makes it. The
// window's should take at most 1.2 times as long: each reports its median.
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

void BM_WholeGreetingHeadless(benchmark::State& state) {
  auto s = std::make_unique<Session>();
  prepareSession(*s);
  SameNames names;
  s->prompts = &names;
  std::vector<double> greetings;
  for (auto _ : state) greetings.push_back(timed([&] { newGreeting(*s); }));
  state.counters["median_ms"] = median(greetings);
}
BENCHMARK(BM_WholeGreetingHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// "novo" pressed in the shown window: the same greeting, through the window's pump.
void BM_WholeGreetingInWindow(benchmark::State& state) {
  SameNames names;
  MainWindow window(names, [](const QString&) {});
  window.start();
  QApplication::processEvents();
  auto* novo = window.findChild<QPushButton*>("newButton");
  std::vector<double> greetings;
  for (auto _ : state) greetings.push_back(timed([&] { novo->click(); }));
  state.counters["median_ms"] = median(greetings);
}
BENCHMARK(BM_WholeGreetingInWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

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
