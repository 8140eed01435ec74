// The arms' sines and cosines: a run of angles as the deformation turns them,
// eight, four and one at a time (one: std::fma in place of the vectors).
#include <benchmark/benchmark.h>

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

// Arg: angles at a time.
void BM_SinesAndCosinesRun(benchmark::State& state) {
  const auto lanes = static_cast<TrigLanes>(state.range(0));
  if (static_cast<int>(lanes) > static_cast<int>(processorLanes())) return state.SkipWithError("not on this processor");
  const std::vector<double> angles = turnedAngles();
  std::vector<double> sines(angles.size()), cosines(angles.size());
  for (auto _ : state) {
    sinesAndCosines(angles.data(), angles.size(), sines.data(), cosines.data(), lanes);
    benchmark::DoNotOptimize(sines.data());
    benchmark::DoNotOptimize(cosines.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(angles.size()));
}
BENCHMARK(BM_SinesAndCosinesRun)->Arg(8)->Arg(4)->Arg(1);

}  // namespace
}  // namespace lumora
