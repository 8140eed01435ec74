#include "compose/GreetingLine.h"

#include <optional>

#include "compose/GreetingWords.h"
#include "platform/TextCodes.h"

namespace lumora {

namespace {

constexpr float kFontSize = 14;                      // points
constexpr float kSmallestFontSize = 1;               // points; a line too long even so is cut at the canvas's edge
constexpr float kBandLeft = 5, kBandRight = 895;     // the band's extent in units
constexpr float kBandTop = 635, kBandBottom = 665;
constexpr float kLineX = 11, kLineY = 638;           // where the line starts
const Colour kBandColour = rgb(250, 250, 150);       // pale yellow
const Colour kTextColour = rgb(0, 0, 255);           // blue
constexpr const char* kSignatureGap = "           ";  // eleven spaces before the address

}  // namespace

int comingYear(const LocalTime& now) { return now.month >= 7 ? now.year + 1 : now.year; }

std::string greetingLine(const Session& s) {
  return filledGreeting(greetingTemplate(s.choices), s.tt, s.t, comingYear(s.clock->now())) + kSignatureGap +
         kAuthorWebAddress + " ";
}

std::optional<TextLine> fittedGreetingLine(const Session& s) {
  const Canvas& canvas = s.resultCanvas;
  const std::string text = greetingLine(s);
  for (float points = kFontSize;; points -= 1) {
    std::optional<TextLine> line = canvas.layOut(text, points);
    if (!line || line->widthPx() <= bandRoomPx(canvas) || points <= kSmallestFontSize) return line;
  }
}

int bandRoomPx(const Canvas& canvas) { return canvas.toPxX(kBandRight) - canvas.toPxX(kLineX); }

Result drawGreetingText(Session& s) {
  // The line's size; its face is the canvas's own, never set.
  s.resultCanvas.setFontSize(kFontSize);

  // Without an own name there is no band and no line.
  s.recipe.greetingFonts.clear();
  s.recipe.missingGlyphs = 0;
  s.recipe.greetingPoints = 0;
  s.dolz = static_cast<std::int32_t>(characterCount(s.t));
  if (s.dolz == 0) return {};

  // The pale band, one vertical segment per unit.
  for (s.i = kBandLeft; s.i <= kBandRight; s.i += 1)
    s.resultCanvas.line(static_cast<float>(s.i), kBandTop, static_cast<float>(s.i), kBandBottom, kBandColour);

  // The line in blue over the band, smaller where it would not fit in it;
  // the canvas's font size stays 14.
  s.resultCanvas.setForeColor(kTextColour);
  s.resultCanvas.currentX = kLineX;
  s.resultCanvas.currentY = kLineY;
  const std::optional<TextLine> line = fittedGreetingLine(s);
  if (!line) return s.resultCanvas.textFailure();
  s.resultCanvas.print(*line, true);
  s.recipe.greetingFonts = line->families();
  s.recipe.missingGlyphs = line->missingGlyphs();
  s.recipe.greetingPoints = line->points();
  return {};
}

}  // namespace lumora
