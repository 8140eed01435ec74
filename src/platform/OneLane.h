// One double as the lane-generic kernels take a vector of them: the same
// operations, on the processor's scalar doubles. The rules written once for
// any width (the mapping of units onto pixels, the fold of a source point)
// run on it wherever a single value goes through them. For files compiled
// for any processor: those compiled for one instruction set have lanes of
// their own.
#pragma once

#include <cmath>

namespace lumora {

struct OneLane {
  static constexpr int kLanes = 1;
  using V = double;
  using M = bool;

  static V all(double x) { return x; }
  static V load(const double* p) { return *p; }
  static V add(V a, V b) { return a + b; }
  static V sub(V a, V b) { return a - b; }
  static V mul(V a, V b) { return a * b; }
  static V magnitude(V x) { return std::fabs(x); }
  static V floor(V x) { return std::floor(x); }
  static V throughFloat(V x) { return static_cast<float>(x); }

  static V choose(M where, V in, V out) { return where ? in : out; }
  static M less(V a, V b) { return a < b; }
  static M lessOrEqual(V a, V b) { return a <= b; }
  static M andMask(M a, M b) { return a && b; }

  static void storeWhole(long* p, V x) { *p = static_cast<long>(x); }
};

}  // namespace lumora
