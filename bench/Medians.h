// Timings of repeated runs and their median: a shared machine's speed drifts
// from second to second, and the median of runs made side by side keeps
// what is compared fair.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace lumora {

inline double milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace lumora
