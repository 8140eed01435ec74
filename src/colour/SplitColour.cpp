#include "colour/Colour.h"

namespace lumora {

// A mod b rounds both operands to integers first; the division is in floating
// point. There is no upper clamp: callers may hand over shaded colours.
void splitColour(Session& s) {
  s.re1 = modInt(s.barvap, 256);
  s.barvap = s.barvap - s.re1;
  s.bl1 = floorToInt(s.barvap / 65536);
  const double m = modInt(s.barvap, 65536);
  s.gr1 = floorToInt(m / 256);
  s.re1 = atLeastZero(s.re1);
  s.gr1 = atLeastZero(s.gr1);
  s.bl1 = atLeastZero(s.bl1);
}

}  // namespace lumora
