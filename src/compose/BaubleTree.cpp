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

// A point of the box around the tree, drawn again until it lies inside the
// triangle with its apex at (c, h).
void pickPointInTree(Session& s, double h, double w, double a, double c) {
  do {
    doEvents(s);
    s.i = s.i1 + static_cast<double>(Rnd(s)) * w;
    s.j = s.j1 + static_cast<double>(Rnd(s)) * a;
  } while (std::fabs(s.i - c) > (s.j - h) / 4);
}

}  // namespace

void drawBaubleTree(Session& s) {
  // Depth of the apex below the top edge, 70 to under 110. It stays in
  // single precision, as the sequence gives it: the tree's height, its base
  // and the test for points inside it all start from this rounded value.
  const float h = Rnd(s) * 40.0f + 70.0f;

  // Height and base width of the tree, and the x of its axis.
  const double a = s.vis1 - h;
  const double w = a / 2;
  const double c = rndInt(s, 200, 600);
  s.recipe.treeApexDepth = h;
  s.recipe.treeAxis = c;

  // The box the points are drawn from: left end of the base, apex row.
  s.i1 = c - w / 2;
  s.j1 = h;

  // Four hundred baubles at points inside the triangle.
  for (s.n = 1; s.n <= kBaubles; s.n += 1) {
    pickPointInTree(s, h, w, a, c);
    drawBauble(s);
  }
  s.recipe.lastBauble[0] = s.i;
  s.recipe.lastBauble[1] = s.j;
}

void drawBauble(Session& s) {
  // Leave the work canvas's fill style transparent for the next picture.
  s.workCanvas.setFillStyle(FillStyle::Transparent);

  // The bauble's colour, from a random point of the once-deformed picture.
  const double x = rndIntSingle(s, s.sir1 - 20, 10);
  const double y = rndIntSingle(s, s.vis1 - 20, 10);
  s.barvap = s.workCanvas.pixelAt(static_cast<float>(x), static_cast<float>(y));
  splitColour(s);

  // The middle is lifted by 70 on every channel.
  s.ret = s.re1 + kCentreLift;
  s.grt = s.gr1 + kCentreLift;
  s.blt = s.bl1 + kCentreLift;

  // Rings from the centre outwards, each 4 darker, on the result canvas.
  drawShadedRings(s.resultCanvas, s.i, s.j, 1.0f,
                  {.radius = s.rk, .outermost = kOutermostRing, .red = s.ret, .green = s.grt, .blue = s.blt,
                   .step = -kRingDarkening});
}

}  // namespace lumora
