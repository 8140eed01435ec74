// What every motif generator shares: the anchor draws, the palette walk down
// the strip, counted loops, and the drawing operations on workCanvas.
// Coordinates are worked out in double precision and handed to the canvas in
// single precision.
#pragma once

#include <cassert>
#include <iterator>
#include <string>
#include <string_view>

#include "session/Draws.h"
#include "colour/Colour.h"

namespace lumora::motif {

// ---- anchor and strip -------------------------------------------------------

// Anchor: i = Int(Rnd * sir + offset), then j = Int(Rnd * vis + offset), in
// single precision because sir and vis are session variables. The usual
// offset 1 gives 1..900 and 1..675; kind 8 uses -100.
inline void drawAnchor(Session& s, double offset = 1) {
  s.i = rndIntSingle(s, s.sir, offset);
  s.j = rndIntSingle(s, s.vis, offset);
}

// The range of a random direction in radians. It is 6.28 and not 2 pi
// (6.2832): the directions of the last 0.003 radians before a full turn
// never come up.
inline constexpr double kDirectionRange = 6.28;

// A random direction: Rnd * 6.28 in double precision, not floored.
inline double randomDirection(Session& s) { return static_cast<double>(Rnd(s)) * kDirectionRange; }

// Start row of a palette walk: 1 to 500.
inline double startRow(Session& s) { return rndInt(s, 500, 1); }

inline constexpr double kLastStripRow = 670;

// sample: the strip's colour at row k, handed over in single precision;
// -1 for a row off the strip.
inline Colour sample(Session& s, double k) { return sampleStripColour(s, static_cast<float>(k)); }

// One step of the palette walk: advance the row, stick at the strip's last
// row, and sample the colour into barva.
inline void walkPalette(Session& s, double& k, double step) {
  k += step;
  if (k > kLastStripRow) k = kLastStripRow;
  s.barva = sample(s, k);
}

// ---- counted loops ----------------------------------------------------------

// For v = from To to Step step: from, to and step are taken once on entry,
// both bounds are included, and the step is added in double precision after
// each pass, so 0 To 6.3 Step 0.001 makes 6300 passes (the 6301st value lies
// just above 6.3). The counter is the loop's own (countedLoop) or a session
// variable (countedLoopOn, e.g. fi); after the loop it holds the first value
// past the bound. Used as `for (double c : countedLoop(i, i + 300, 2))`.
class CountedLoop {
 public:
  CountedLoop(double& counter, double from, double to, double step) : counter_(&counter), to_(to), step_(step) {
    assert(step != 0);
    counter = from;
  }
  CountedLoop(double from, double to, double step) : CountedLoop(own_, from, to, step) {}
  CountedLoop(const CountedLoop&) = delete;
  CountedLoop& operator=(const CountedLoop&) = delete;

  class Pass {
   public:
    explicit Pass(CountedLoop* loop) : loop_(loop) {}
    double operator*() const { return *loop_->counter_; }
    Pass& operator++() {
      *loop_->counter_ += loop_->step_;
      return *this;
    }
    bool operator!=(std::default_sentinel_t) const { return loop_->running(); }

   private:
    CountedLoop* loop_;
  };
  Pass begin() { return Pass(this); }
  std::default_sentinel_t end() const { return {}; }

 private:
  bool running() const { return step_ > 0 ? *counter_ <= to_ : *counter_ >= to_; }

  double own_ = 0;
  double* counter_;
  double to_;
  double step_;
};

inline CountedLoop countedLoop(double from, double to, double step) { return CountedLoop(from, to, step); }
inline CountedLoop countedLoopOn(double& counter, double from, double to, double step) {
  return CountedLoop(counter, from, to, step);
}

// ---- drawing on workCanvas ----------------------------------------------------

inline Colour asColour(double c) { return static_cast<Colour>(c); }

// segment: a straight line on workCanvas.
inline void segment(Session& s, double x1, double y1, double x2, double y2, double colour) {
  s.workCanvas.line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2), asColour(colour));
}

// box: outline in colour, interior by the fill style.
inline void box(Session& s, double x1, double y1, double x2, double y2, double colour) {
  s.workCanvas.box(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2), asColour(colour));
}

// circle, optionally with an aspect (vertical over horizontal extent).
inline void circle(Session& s, double x, double y, double radius, double colour, double aspect = 1.0) {
  s.workCanvas.circle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(radius), asColour(colour), static_cast<float>(aspect));
}

inline void setFillStyle(Session& s, FillStyle style) { s.workCanvas.setFillStyle(style); }
inline void setFillColour(Session& s, double colour) { s.workCanvas.setFillColor(asColour(colour)); }

// ---- text on workCanvas -------------------------------------------------------

inline void setTextColour(Session& s, double colour) { s.workCanvas.setForeColor(asColour(colour)); }
inline void setFontName(Session& s, std::string_view name) { s.workCanvas.setFontName(name); }
inline void setFontSize(Session& s, double points) { s.workCanvas.setFontSize(static_cast<float>(points)); }

inline void setTextPosition(Session& s, double x, double y) {
  s.workCanvas.currentX = static_cast<float>(x);
  s.workCanvas.currentY = static_cast<float>(y);
}

// print followed by a line end: the text's cell has its top left corner at
// the text position, only the glyphs are painted, and the position moves to
// the left edge of the next line.
inline void printLine(Session& s, std::string_view text) { s.workCanvas.print(text, true); }

// Chr: the one-character text of a code, the code taken to the nearest
// integer with ties to even (65.5 gives "B"). Codes stay within ASCII.
inline std::string characterOfCode(double code) {
  const double c = roundHalfEven(code);
  assert(c >= 32 && c <= 126);
  return std::string(1, static_cast<char>(c));
}

}  // namespace lumora::motif
