// The random draws and the event pump as the procedures call them.
#pragma once

#include "platform/Numbers.h"
#include "session/Session.h"

namespace lumora {

// Rnd, with the draw counted.
inline float Rnd(Session& s) { return s.rnd.next(); }

// Int(Rnd * n + m) with constant n and m: worked out in double precision.
inline double rndInt(Session& s, double n, double m) { return floorToInt(static_cast<double>(Rnd(s)) * n + m); }

// Int(Rnd * n + m) with n a session variable: product and sum rounded to single precision.
inline double rndIntSingle(Session& s, double n, double m) {
  const float product = Rnd(s) * static_cast<float>(n);
  const float sum = product + static_cast<float>(m);
  return floorToInt(sum);
}

// DoEvents.
inline void doEvents(Session& s) { s.events->doEvents(); }

}  // namespace lumora
