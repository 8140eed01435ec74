// The random sequence seen from a test: the draws a generator state gives,
// the numbers the procedures form from them, and the draws a call takes.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Random.h"
#include "session/Session.h"

namespace lumora::test {

// The first n draws of the sequence from a generator state, without a session.
inline std::vector<float> drawsFrom(std::uint32_t state, size_t n) {
  Random r;
  r.setState(state);
  std::vector<float> u(n);
  for (float& x : u) x = r.next();
  return u;
}

// Int(u * n + m) formed in double precision (n and m constants) and in single
// precision (n a session variable: the product and the sum are rounded).
inline double intDouble(float u, double n, double m) { return std::floor(static_cast<double>(u) * n + m); }
inline double intSingle(float u, double n, double m) {
  return std::floor(static_cast<float>(u * static_cast<float>(n)) + static_cast<float>(m));
}

// The first generator state, from 1 up, whose first n draws satisfy wanted.
inline std::uint32_t firstStateWhere(size_t n, const std::function<bool(const std::vector<float>&)>& wanted) {
  for (std::uint32_t state = 1;; ++state)
    if (wanted(drawsFrom(state, n))) return state;
}

// The session's sequence goes on from a generator state, no draws counted yet.
inline void startDrawsAt(Session& s, std::uint32_t state) {
  s.rnd.setState(state);
  s.rnd.resetDrawCount();
}

// How many draws a step takes from the session's sequence.
template <typename Step>
std::uint64_t drawsTakenBy(Session& s, Step&& step) {
  const std::uint64_t before = s.rnd.draws();
  step();
  return s.rnd.draws() - before;
}

}  // namespace lumora::test
