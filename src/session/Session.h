// The session: every variable the procedures share, the two tables, the four
// canvases and the runtime services. One instance lives as long as the window.
// Start-up fills in the settings. A greeting starts from the greeting state
// as start-up leaves it, so that its picture depends on its names alone,
// and leaves its last values behind until the next one starts.
// "Numbers" are doubles unless noted; an unassigned number reads as 0.
#pragma once

#include <cstdint>
#include <string>

#include "raster/Canvas.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/WorkerPool.h"
#include "session/GreetingChoices.h"
#include "session/PictureSizes.h"
#include "session/Prompts.h"
#include "session/Recipe.h"

namespace lumora {

// Thrown from the session's EventPump::doEvents to stop the running greeting
// at once; the window catches it where the greeting began.
struct GreetingAbandoned {};

// The values one greeting works with, from the codes of its names to its
// finished composition: every number and text its procedures assign and read,
// and the recipe.
struct GreetingValues {
  // --- texts derived from the names ---------------------------------------
  std::int32_t dolz = 0; // characters of the joined names; later of the own name
  std::string znak;      // one character: of the joined names, or kind 8's letter
  std::int32_t seed = 0; // seed derived from the names
  std::int16_t nameCodes[101] = {};  // codes of the joined names at 1..dolz

  // --- parameters of a picture ----------------------------------------------
  double f = 0;                  // deformation mode, 1..13
  double d = 0;                  // offset mode 1..3; kind 13 leaves its last square side (5 or more)
  double bb1 = 0, bb2 = 0, bb3 = 0, bb4 = 0, bb5 = 0, bb6 = 0, bb7 = 0;  // divisors of some deformation modes
  double i1 = 0, j1 = 0;         // first deformation centre; later the tree's base left end and apex
  double i2 = 0, j2 = 0;         // second deformation centre
  double i3 = 0, j3 = 0;         // third deformation centre
  double kksk = 0;               // motif kinds switched on, 1..15
  double no = 0;                 // composition rounds, 2..16

  // --- deformation state ----------------------------------------------------
  double fi1 = 0, fi2 = 0, fi3 = 0;     // running arm angles, radians
  double dfi1 = 0, dfi2 = 0, dfi3 = 0;  // per-pixel angle increments
  double r1 = 0, r2 = 0, r3 = 0;        // base arm lengths, 50..149 (scratch of some motifs)
  double cikel = 0;                     // deformation pass running, 1 or 2
  std::int16_t drgb = 0;                // brightness offset of the second pass (0)
  std::int16_t ddrgb = 0;               // its change per row (0)
  double di1 = 0, dj1 = 0, di2 = 0, dj2 = 0;  // x and y of arms 1 and 2 (scratch of kinds 17, 22)
  double id = 0, jd = 0;                // source point of the pixel being remapped
  double d1 = 0, d2 = 0, d3 = 0;        // its distances from the three centres
  double re3 = 0, gr3 = 0, bl3 = 0;     // components written by the second pass

  // --- colour registers -----------------------------------------------------
  double barva = 0;                   // current colour (packed)
  double barvap = 0;                  // colour handed to splitColour
  double re1 = 0, gr1 = 0, bl1 = 0;   // its red, green and blue (shading may push them past 255)

  // --- palette strip --------------------------------------------------------
  double tipp = 0;                    // preset palette in use, 1..26
  double oz = 0;                      // brightening of a disc's base colour: 40
  double re = 0, gr = 0, bl = 0;      // current channels of a strip disc
  double kn = 0;                      // change per ring: -2

  // --- bauble tree ----------------------------------------------------------
  double ret = 0, grt = 0, blt = 0;   // channels of the current ring
  double rk = 0;                      // radius of the current ring, 0..30

  // --- shared scratch -------------------------------------------------------
  double i = 0, j = 0;                // the current point (anchor, pixel, centre)
  double n = 0;                       // counter: strip discs, rounds, baubles
  double nn = 0;                      // ring radius of a strip disc; instance counter of a motif
  double rr = 0, el = 0;              // radius and aspect
  double r = 0, fi = 0;               // radius and angle of the motif generators
  double nacin = 0;                   // shape or direction choice of some motifs
  double kk = 0;                      // inner loop counter of some motifs
  double i0 = 0, j0 = 0;              // anchor of kinds 16 and 17
  double x = 0, y = 0;                // apex of kind 21
  double fit = 0;                     // petals of kind 11
  double fii = 0, fij = 0;            // frequencies of kind 15

  Recipe recipe;  // what the greeting drew
};

// What one greeting works with: its values, and the work, copy and strip
// canvases. Start-up leaves all of it at these first values (it touches none
// of them), and startFromFreshState puts them back.
struct GreetingState : GreetingValues {
  Canvas workCanvas{kPictureWidthPx, kPictureHeightPx, kPictureWidthUnits, kPictureHeightUnits};  // work canvas
  Canvas copyCanvas{kPictureWidthPx, kPictureHeightPx, kPictureWidthUnits, kPictureHeightUnits};  // copy read by the deformation
  Canvas paletteStrip{kStripWidthPx, kStripHeightPx, kStripWidthPx - 1, kStripHeightPx - 1};      // palette strip, in pixels
};

// Puts the greeting state back as start-up leaves it. The canvases are reset
// in their own bitmaps: new ones would cost megabytes of fresh memory per greeting.
inline void startFromFreshState(GreetingState& state) {
  static_cast<GreetingValues&>(state) = GreetingValues{};
  state.workCanvas.reset();
  state.copyCanvas.reset();
  state.paletteStrip.reset();
}

struct Session : GreetingState {
  // --- settings (constants set at start-up) ---------------------------------
  double sir = 0;            // width of the work, copy and result canvases in units: 900
  double vis = 0;            // height of the same canvases: 675
  double sir1 = 0;           // width used by the bauble tree: 900
  double vis1 = 0;           // height used by the bauble tree: 675
  double nnn = 0;            // most motif kinds in one picture, numerator of the rounds: 15
  std::int16_t linepix = 0;  // 1: the second deformation pass writes straight onto resultCanvas
  std::int16_t colorr = 0;   // palette choice; 0 = a preset palette at random
  std::string t1;            // prompt for the own name
  std::string t2;            // note under both name prompts
  std::string t3;            // prompt for the friend's name
  std::string outputFolder;  // where pictures are saved (made at start-up)

  // --- texts of a greeting --------------------------------------------------
  std::string tt;        // the friend's name (UTF-8)
  std::string t;         // the user's own name (UTF-8)
  std::string imeslike;  // base name of the picture's file: "GR-" and 14 digits (and "-2", "-3"... when taken)
  std::string savedPicture;  // the file the current picture was last saved to; empty until then
  std::string mail;      // the friend's e-mail address, as typed
  std::string sporo;     // the message to the friend, as typed
  bool pictureFinished = false;  // resultCanvas holds a whole greeting, its line drawn; false before the first
  GreetingChoices choices;  // the line's language and words, the variant; kept from one greeting to the next

  // --- tables ---------------------------------------------------------------
  std::int16_t presetPalettes[31][11][4] = {};  // palette 0..30, colour 0..10, channel 0..3 (1 red, 2 green, 3 blue)

  // --- canvases -------------------------------------------------------------
  Canvas resultCanvas{kPictureWidthPx, kPictureHeightPx, kPictureWidthUnits, kPictureHeightUnits};  // result, shown to the user
  Canvas windowText{kWindowTextWidthPx, kWindowTextHeightPx, kWindowTextWidthPx - 1, kWindowTextHeightPx - 1};  // the window's own text, in pixels

  // --- runtime services -----------------------------------------------------
  Random rnd;                          // the program-wide random sequence
  EventPump* events = &noEvents;       // DoEvents
  PromptService* prompts = &noPrompts; // InputBox
  const Clock* clock = &systemClock;   // date and time
  WorkerPool workers;                  // threads the motifs' drawing and the deformation passes share out to

  static constexpr int kWindowTextWidthPx = 948;   // from the window's left edge to past the canvases
  static constexpr int kWindowTextHeightPx = 56;   // from the top down to the canvases

 private:
  NoEvents noEvents;
  ScriptedPrompts noPrompts;
  SystemClock systemClock;
};

}  // namespace lumora
