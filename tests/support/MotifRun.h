// One fixture for the motif generators of all 23 kinds: a session whose
// palette strip either tells the row each colour came from (a ruler) or holds
// one colour, and a work canvas cleared before every call.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "motifs/Motifs.h"
#include "support/Draws.h"
#include "support/FreshSession.h"

namespace lumora::test {

class MotifRun {
 public:
  // Red 1, green 2, blue 3: neither a ruler colour nor a shade that any
  // test's one-colour strip gives.
  static constexpr Colour kBackground = 0x030201;

  // The ruler: strip row y holds kRulerBase + y, so a sampled colour tells
  // its row.
  static constexpr Colour kRulerBase = 0x100000;
  static Colour rulerColour(int row) { return kRulerBase + row; }

  // A ruler strip.
  MotifRun() {
    for (int y = 0; y <= 670; ++y) s->paletteStrip.line(0, static_cast<float>(y), 20, static_cast<float>(y), rulerColour(y));
    s->workCanvas.setBackColor(kBackground);
  }

  // A strip in one colour: every sample gives it.
  explicit MotifRun(Colour stripColour) {
    s->paletteStrip.setBackColor(stripColour);
    s->workCanvas.setBackColor(kBackground);
  }

  // One call of kind `kind` from generator state `state`, on workCanvas
  // cleared to kBackground; the draws it took.
  std::uint64_t run(int kind, std::uint32_t state) {
    s->workCanvas.setBackColor(kBackground);
    startDrawsAt(*s, state);
    kMotifGenerators[kind - 1](*s);
    return s->rnd.draws();
  }

  Colour pixelAt(double x, double y) const {
    return s->workCanvas.pixelAt(static_cast<float>(x), static_cast<float>(y));
  }

  // Pixels of workCanvas in the colour.
  int pixelsOf(Colour colour) const {
    const Canvas& c = s->workCanvas;
    return static_cast<int>(std::count(c.pixels(), c.pixels() + c.widthPx() * c.heightPx(), colour));
  }

  // True when every pixel of workCanvas is the background or a ruler colour.
  bool onlyRulerColours() const {
    const Canvas& c = s->workCanvas;
    return std::all_of(c.pixels(), c.pixels() + c.widthPx() * c.heightPx(), [](Colour p) {
      return p == kBackground || (p >= rulerColour(0) && p <= rulerColour(670));
    });
  }

  std::unique_ptr<Session> s = freshSession();
};

}  // namespace lumora::test
