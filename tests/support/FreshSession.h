// Fresh sessions for tests that drive the procedures directly.
#pragma once

#include <cstdint>
#include <memory>

#include "colour/Colour.h"
#include "compose/Greeting.h"
#include "session/Session.h"
#include "support/Draws.h"

namespace lumora::test {

// The settings of start-up, nothing drawn yet.
inline std::unique_ptr<Session> freshSession() {
  auto s = std::make_unique<Session>();
  prepareSession(*s);
  return s;
}

// Start-up settings and a palette strip painted from the given generator state;
// the sequence then starts at drawState with no draws counted, ready for the
// procedure under test.
inline std::unique_ptr<Session> sessionWithStrip(std::uint32_t stripState = 0x123456,
                                                 std::uint32_t drawState = 0xABCDEF) {
  auto s = freshSession();
  s->rnd.setState(stripState);
  generatePalette(*s);
  startDrawsAt(*s, drawState);
  return s;
}

}  // namespace lumora::test
