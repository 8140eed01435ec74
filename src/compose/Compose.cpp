#include <array>

#include "session/Draws.h"
#include "colour/Colour.h"
#include "compose/Greeting.h"
#include "deform/Deform.h"
#include "motifs/Motifs.h"

namespace lumora {

namespace {

// The window's progress line: its position in pixels and the mark of a round.
constexpr float kProgressX = 22, kProgressY = 30;
constexpr const char* kRoundMark = "lllll";

// The 23 kind switches of a picture (s1 .. s23): true where the kind takes part.
using KindSwitches = std::array<bool, kMotifKinds>;

// The background colour of the work canvas, from a strip row of 1 to 600.
void paintBackground(Session& s) {
  const double k = rndInt(s, 600, 1);
  s.recipe.backgroundRow = k;
  s.barva = sampleStripColour(s, static_cast<float>(k));
  s.workCanvas.setBackColor(static_cast<Colour>(s.barva));
}

// The seven divisors and the three centres that the deformation reads.
void drawDeformationParameters(Session& s) {
  s.bb1 = rndInt(s, 200, 200);
  s.bb2 = floorToInt(static_cast<double>(Rnd(s)) * 200 * 200);  // a product: 0 to 39999
  s.bb3 = floorToInt(static_cast<double>(Rnd(s)) * 200 * 200);
  s.bb4 = rndInt(s, 300, 50);
  s.bb5 = rndInt(s, 900, 50);
  s.bb6 = rndInt(s, 2000, 50);
  s.bb7 = rndInt(s, 10, 5);

  s.i1 = rndIntSingle(s, s.sir, 1);
  s.j1 = rndIntSingle(s, s.vis, 1);
  s.i2 = rndIntSingle(s, s.sir, 1);
  s.j2 = rndIntSingle(s, s.vis, 1);
  s.i3 = rndIntSingle(s, s.sir, 1);
  s.j3 = rndIntSingle(s, s.vis, 1);
  s.recipe.centres[0][0] = s.i1, s.recipe.centres[0][1] = s.j1;
  s.recipe.centres[1][0] = s.i2, s.recipe.centres[1][1] = s.j2;
  s.recipe.centres[2][0] = s.i3, s.recipe.centres[2][1] = s.j3;
}

// Which kinds take part: 23 switches, drawn again as a whole until 1 to nnn
// of them are on.
KindSwitches chooseKinds(Session& s) {
  KindSwitches on{};
  s.recipe.kindAttempts = 0;
  do {
    ++s.recipe.kindAttempts;
    s.kksk = 0;
    for (bool& kind : on) {
      kind = rndInt(s, 2, 0) == 1;
      s.kksk += kind;
    }
  } while (s.kksk == 0 || s.kksk > s.nnn);

  s.recipe.kinds.clear();
  for (int kind = 1; kind <= kMotifKinds; ++kind)
    if (on[kind - 1]) s.recipe.kinds.push_back(kind);
  return on;
}

// The motifs' shapes drawn on all cores while it lives: noted as the
// generators draw them and drawn in batches, every core on rows of its own.
// One thread draws each at once, as it comes.
class DrawingOnAllCores {
 public:
  DrawingOnAllCores(Canvas& canvas, WorkerPool& workers) : canvas_(canvas) {
    if (workers.threads() > 1) canvas.holdDrawing(workers);
  }
  ~DrawingOnAllCores() { canvas_.drawHeld(); }  // also for a greeting that stops during the rounds
  DrawingOnAllCores(const DrawingOnAllCores&) = delete;
  DrawingOnAllCores& operator=(const DrawingOnAllCores&) = delete;

 private:
  Canvas& canvas_;
};

// The rounds: every round calls the chosen generators in kind order, then
// shows a mark. Text whose face cannot be loaded (kind 8's letter, the mark)
// stops them after the generator or mark that printed it.
Result runRounds(Session& s, const KindSwitches& on) {
  const DrawingOnAllCores drawing(s.workCanvas, s.workers);
  const double rounds = s.no;
  for (s.n = 1; s.n <= rounds; s.n += 1) {
    for (int kind = 1; kind <= kMotifKinds; ++kind) {
      if (!on[kind - 1]) continue;
      kMotifGenerators[kind - 1](s);
      if (!s.workCanvas.textFailure()) return s.workCanvas.textFailure();
    }
    s.windowText.print(kRoundMark, false);
    if (!s.windowText.textFailure()) return s.windowText.textFailure();
  }
  return {};
}

}  // namespace

Result composePicture(Session& s) {
  // A clean work canvas.
  s.workCanvas.clear();

  // The background colour.
  paintBackground(s);

  // One draw whose value nobody reads.
  Rnd(s);

  // Divisors and centres of the deformation.
  drawDeformationParameters(s);

  // The motif kinds and the number of rounds.
  const KindSwitches on = chooseKinds(s);
  s.no = floorToInt(s.nnn / s.kksk) + 1;

  // The previous greeting's progress marks go.
  s.windowText.clear();

  // Deformation mode and offset mode.
  s.f = rndInt(s, 13, 1);
  s.d = rndInt(s, 3, 1);
  s.recipe.offsetModeDrawn = s.d;

  // The rounds, their marks side by side on the window's text line.
  s.windowText.currentX = kProgressX;
  s.windowText.currentY = kProgressY;
  if (Result rounds = runRounds(s, on); !rounds) return rounds;

  // Deform onto the result canvas, then the bauble tree.
  deformPicture(s);
  drawBaubleTree(s);
  s.recipe.draws = s.rnd.draws();
  return {};
}

}  // namespace lumora
