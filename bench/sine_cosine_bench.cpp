// The arms' sines and cosines: a run of angles as the deformation turns them,
// four at a time, against the C library's sincos one angle at a time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/SineCosine.h"

namespace lumora {
namespace {

// A line's worth of angles, turned a little further from one to the next.
std::vector<double> turnedAngles() {
  std::vector<double> angles(1024);
  double angle = 2.2;
  for (double& a : angles) a = angle += 9e-4;
  return angles;
}

void BM_SinesAndCosinesRun(benchmark::State& state) {
  const std::vector<double> angles = turnedAngles();
  std::vector<double> sines(angles.size()), cosines(angles.size());
  for (auto _ : state) {
    sinesAndCosines(angles.data(), angles.size(), sines.data(), cosines.data());
    benchmark::DoNotOptimize(sines.data());
    benchmark::DoNotOptimize(cosines.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(angles.size()));
}
BENCHMARK(BM_SinesAndCosinesRun);

void BM_LibrarySinCosOneByOne(benchmark::State& state) {
  const std::vector<double> angles = turnedAngles();
  std::vector<double> sines(angles.size()), cosines(angles.size());
  for (auto _ : state) {
    for (size_t k = 0; k < angles.size(); ++k) ::sincos(angles[k], &sines[k], &cosines[k]);
    benchmark::DoNotOptimize(sines.data());
    benchmark::DoNotOptimize(cosines.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(angles.size()));
}
BENCHMARK(BM_LibrarySinCosOneByOne);

}  // namespace
}  // namespace lumora
