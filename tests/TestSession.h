// Fresh sessions for tests that drive the procedures directly.
#pragma once

#include <memory>

#include "session/Session.h"
#include "compose/Greeting.h"
#include "colour/Colour.h"

namespace lumora::test {

// The settings of start-up, nothing drawn yet.
inline std::unique_ptr<Session> freshSession() {
  auto s = std::make_unique<Session>();
  prepareSession(*s);
  return s;
}

// Start-up settings and a palette strip painted from the given generator state;
// the generator is then set to drawState, ready for the procedure under test.
inline std::unique_ptr<Session> sessionWithStrip(std::uint32_t stripState = 0x123456, std::uint32_t drawState = 0xABCDEF) {
  auto s = freshSession();
  s->rnd.setState(stripState);
  generatePalette(*s);
  s->rnd.setState(drawState);
  s->rnd.resetDrawCount();
  return s;
}

}  // namespace lumora::test
