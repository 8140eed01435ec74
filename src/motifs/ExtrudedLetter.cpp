// Extruded letter motif (kind 8): a large capital printed 20 times, each copy
// one unit further right and down and two strip rows further down the
// palette, so that it seems extruded towards the lower right with the last
// copy on top. Leaves the font, text colour and text position of workCanvas.
#include "session/Draws.h"
#include "motifs/Conventions.h"
#include "motifs/Motifs.h"

namespace lumora {

using namespace motif;

namespace {
constexpr double kLetterPoints = 250;
constexpr int kCopies = 20;
}  // namespace

// Kind 8: two letters. 8 draws.
void motifExtrudedLetter(Session& s) {
  // Two letters.
  for (s.nn = 1; s.nn <= 2; s.nn += 1) {
    // The font, set again by every instance.
    setFontName(s, kLetterFont);
    setFontSize(s, kLetterPoints);

    // Anchor -100..799 and -100..574: a letter may start above or left of the canvas.
    drawAnchor(s, -100);

    // Start row.
    double k = startRow(s);

    // The letter: code Rnd * 26 + 65 rounded (ties to even), "A" to "Z" or "[".
    s.znak = characterOfCode(static_cast<double>(Rnd(s)) * 26 + 65);

    // The copies, each one unit further right and down.
    for (int m = 1; m <= kCopies; ++m) {
      walkPalette(s, k, 2);
      setTextColour(s, s.barva);
      setTextPosition(s, s.i + m, s.j + m);
      printLine(s, s.znak);
    }
  }
}

}  // namespace lumora
