// A whole greeting as the user gets it from lumora-render, process start to
// picture file written, over name pairs that between them reach all 13
// deformation modes, on 1 and 2 threads; and the plain single-core floor it
// is measured against, in the same run: one floor right before each greeting,
// so that both meet the machine alike (a shared machine's speed drifts from
// second to second). Each greeting benchmark reports the median greeting
// (median_ms), the median floor (floor_ms) and their ratio (vs_floor).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "FloorReference.h"
#include "Medians.h"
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

// One run of the floor.
double floorMs() {
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(bench::floorGreeting());
  return milliseconds(std::chrono::steady_clock::now() - start);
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
  std::vector<double> greetings, floors;
  for (auto _ : state)
    for (const NamePair& names : kNamePairs) {
      floors.push_back(floorMs());
      greetings.push_back(renderMs(names, threads, picture));
    }
  std::filesystem::remove(picture);
  const double typical = median(greetings), floor = median(floors);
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
