// A whole greeting as the user gets it from lumora-render, process start to
// picture file written, over name pairs that between them reach all 13
// deformation modes, on 1 and 2 threads; and the plain single-core floor it
// is measured against, in the same run. Each greeting benchmark reports the
// median greeting (median_ms), the floor (floor_ms) and their ratio (vs_floor).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "FloorReference.h"
#include "RenderProcess.h"

namespace lumora {
namespace {

struct NamePair {
  const char* friendName;
  const char* ownName;
  int deformationMode;  // from the greeting's recipe
};

const NamePair kNamePairs[] = {
    {"Bo", "Bo", 5},       {"Ana", "Tomaž", 7},  {"Ana", "Bo", 13},        {"Bo", "", 8},
    {"Ana", "Ana", 1},     {"Bo", "Tomaž", 2},   {"Špela", "Mojca", 3},    {"Bo", "Žiga", 4},
    {"Tomaž", "Mojca", 6}, {"Špela", "", 9},     {"Ana", "", 10},          {"Ana", "Jan", 11},
    {"Luka", "Ana", 12},
};

double milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The floor's median over a few runs, measured once per benchmark run.
double floorMs() {
  static const double measured = [] {
    std::vector<double> runs;
    for (int k = 0; k < 9; ++k) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(bench::floorGreeting());
      runs.push_back(milliseconds(std::chrono::steady_clock::now() - start));
    }
    return median(runs);
  }();
  return measured;
}

// One lumora-render process from start to exit.
double renderMs(const NamePair& names, int threads, const std::string& picture) {
  return milliseconds(runRenderQuietly({"--friend", names.friendName, "--own", names.ownName, "--threads",
                                        std::to_string(threads), "--out", picture})
                          .took);
}

// Arg: threads. One iteration makes the greeting of every name pair once.
void BM_WholeGreetingProcess(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  const std::string picture = (std::filesystem::temp_directory_path() / ("lumora-bench-" + std::to_string(getpid()) + ".bmp")).string();
  const double floor = floorMs();
  std::vector<double> greetings;
  for (auto _ : state)
    for (const NamePair& names : kNamePairs) greetings.push_back(renderMs(names, threads, picture));
  std::filesystem::remove(picture);
  const double typical = median(greetings);
  state.counters["median_ms"] = typical;
  state.counters["floor_ms"] = floor;
  state.counters["vs_floor"] = typical / floor;
}
BENCHMARK(BM_WholeGreetingProcess)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The floor itself.
void BM_FloorReference(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench::floorGreeting());
}
BENCHMARK(BM_FloorReference)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumora
