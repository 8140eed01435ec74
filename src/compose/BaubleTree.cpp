#include <cmath>

#include "session/Draws.h"
#include "colour/Colour.h"
#include "compose/Greeting.h"

namespace lumora {

namespace {

constexpr int kBaubles = 400;
constexpr double kOutermostRing = 30;  // radius of a bauble's last ring
constexpr double kRingDarkening = 4;   // per ring, on every channel
constexpr double kCentreLift = 70;     // added to the sampled colour before the first ring

// Step 6.1 and 6.2: a point of the box under the tree, drawn again until it
// lies inside the triangle with its apex at (c, h).
void pickPointInTree(Session& s, double h, double w, double a, double c) {
  do {
    doEvents(s);
    s.i = s.i1 + static_cast<double>(Rnd(s)) * w;
    s.j = s.j1 + static_cast<double>(Rnd(s)) * a;
  } while (std::fabs(s.i - c) > (s.j - h) / 4);
}

}  // namespace

void drawBaubleTree(Session& s) {
  // 1. Depth of the apex below the top edge, 70 to under 110. It stays in
  // single precision, as the sequence gives it: the tree's height, its base
  // and the test for points inside it all start from this rounded value.
  const float h = Rnd(s) * 40.0f + 70.0f;

  // 2 to 4. Height and base width of the tree, and the x of its axis.
  const double a = s.vis1 - h;
  const double w = a / 2;
  const double c = rndInt(s, 200, 600);
  s.recipe.treeApexDepth = h;
  s.recipe.treeAxis = c;

  // 5. The box the points are drawn from: left end of the base, apex row.
  s.i1 = c - w / 2;
  s.j1 = h;

  // 6. Four hundred baubles at points inside the triangle.
  for (s.n = 1; s.n <= kBaubles; s.n += 1) {
    pickPointInTree(s, h, w, a, c);
    drawBauble(s);
  }
  s.recipe.lastBauble[0] = s.i;
  s.recipe.lastBauble[1] = s.j;
}

void drawBauble(Session& s) {
  // 1. Leave the work canvas's fill style transparent for the next picture.
  s.Picture1.setFillStyle(FillStyle::Transparent);

  // 2, 3. The bauble's colour, from a random point of the once-deformed picture.
  const double x = rndIntSingle(s, s.sir1 - 20, 10);
  const double y = rndIntSingle(s, s.vis1 - 20, 10);
  s.barvap = s.Picture1.point(static_cast<float>(x), static_cast<float>(y));
  splitColour(s);

  // 4. The middle is lifted by 70 on every channel.
  s.ret = s.re1 + kCentreLift;
  s.grt = s.gr1 + kCentreLift;
  s.blt = s.bl1 + kCentreLift;

  // 5. Rings from the centre outwards, each 4 darker, each drawn three times
  // (at the centre, one to the right, one lower) on the result canvas.
  for (s.rk = 0; s.rk <= kOutermostRing; s.rk += 1) {
    s.ret = atLeastZero(s.ret - kRingDarkening);
    s.grt = atLeastZero(s.grt - kRingDarkening);
    s.blt = atLeastZero(s.blt - kRingDarkening);
    const Colour colour = rgb(s.ret, s.grt, s.blt);
    const float radius = static_cast<float>(s.rk);
    s.Picture4.circle(static_cast<float>(s.i), static_cast<float>(s.j), radius, colour);
    s.Picture4.circle(static_cast<float>(s.i + 1), static_cast<float>(s.j), radius, colour);
    s.Picture4.circle(static_cast<float>(s.i), static_cast<float>(s.j + 1), radius, colour);
  }
}

}  // namespace lumora
