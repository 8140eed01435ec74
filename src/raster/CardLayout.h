// A greeting card for print: an A6 page, landscape, the picture as large as
// the margins let it be with its proportions kept, and under it, when the
// card carries a message, a band of its lines. The window's PDF writer and
// lumora-render's both place the card's parts by this layout.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

inline constexpr double kPointsPerMillimetre = 72.0 / 25.4;

// A rectangle on the page, in points (1/72 inch) from its top-left corner.
struct CardBox {
  double x = 0, y = 0, width = 0, height = 0;
};

struct CardLayout {
  double pageWidth = 0, pageHeight = 0;  // in points
  CardBox picture;                       // where the picture goes, its proportions kept
  CardBox message;                       // the message's band; empty for a card without one
  double fontSize = 0;                   // of the message, in points
  double lineHeight = 0;                 // from one line of the message to the next, in points
  int mostLines = 0;                     // the lines the band holds
};

// The card of a picture of these pixels, with or without a message.
CardLayout cardLayout(int pictureWidth, int pictureHeight, bool withMessage);

// The largest rectangle of the picture's proportions inside the box, centred
// across and at its top: how a card, and a printed page, place the picture.
CardBox fittedPicture(int pictureWidth, int pictureHeight, const CardBox& box);

// The message as the band shows it: its own lines (LF or CRLF) broken
// between words where they are wider than `width` by `widthOf`, a word wider
// than the band on a line of its own; at most `mostLines`, the last of a
// message cut short ending in "…".
std::vector<std::string> messageLines(std::string_view message, double width, int mostLines,
                                      const std::function<double(std::string_view)>& widthOf);

}  // namespace lumora
