/*
 * Works out where a greeting card's parts go on a fixed landscape page, in points. cardLayout
 * shrinks the area inside the margins by the message band when there is a message, and
 * fittedPicture places the picture in that area. The message box then runs from just under the
 * picture to the bottom margin, and its height sets how many lines it holds. messageLines splits
 * the text at its line ends and wraps each line using the caller's width measure. It then cuts the
 * result to that line count.
 */
#include "raster/CardLayout.h"

#include <algorithm>

namespace lumora {

namespace {

// A6, landscape, in whole points as PostScript and Qt's PDF writer give it
// (148.2 by 104.8 mm): both cards have the very same page.
constexpr double kCardWidth = 420, kCardHeight = 297;
// Converted by kPointsPerMillimetre: 6 mm is about 17.0 points on each side.
constexpr double kMarginMm = 6;
// About 59.5 points, taken off the picture's area only when the card has a message.
constexpr double kMessageBandMm = 21;  // five lines of 9 points
constexpr double kMessageFontSize = 9, kMessageLineHeight = 11.5;

// The text's lines as written, without their line ends.
std::vector<std::string_view> writtenLines(std::string_view text) {
  std::vector<std::string_view> lines;
  // Running to size() inclusive gives text that ends in a line end an empty last line. "a\n" gives
  // "a" and "", and empty text gives one empty line; both are trimmed below.
  for (std::size_t start = 0; start <= text.size();) {
    // npos, for the last line, is clamped to the text's end.
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// One written line broken between words into lines of at most `width`.
void breakLine(std::string_view line, double width, const std::function<double(std::string_view)>& widthOf,
               std::vector<std::string>& lines) {
  std::string current;
  // As in writtenLines, an empty line still makes one pass, so a blank written line gives one
  // empty output line.
  for (std::size_t at = 0; at <= line.size();) {
    const std::size_t space = std::min(line.find(' ', at), line.size());
    const std::string_view word = line.substr(at, space - at);
    const std::string joined = current.empty() ? std::string(word) : current + " " + std::string(word);
    // A break happens only when something is already on the line, so a word wider than the band is
    // kept whole on a line by itself.
    if (!current.empty() && widthOf(joined) > width) {
      lines.push_back(std::move(current));
      current = std::string(word);
    } else {
      current = joined;
    }
    at = space + 1;
  }
  lines.push_back(std::move(current));
}

}  // namespace

CardBox fittedPicture(int pictureWidth, int pictureHeight, const CardBox& box) {
  // The smaller of the two ratios makes one side fill the box. For a 4000 by 3000 picture in a 386
  // by 263 point box, 0.0877 wins over 0.0965, giving about 351 by 263.
  const double scale = std::min(box.width / pictureWidth, box.height / pictureHeight);
  const double width = pictureWidth * scale, height = pictureHeight * scale;
  // The picture is centred across but sits at the box's top; any height left over stays below it.
  return {box.x + (box.width - width) / 2, box.y, width, height};
}

CardLayout cardLayout(int pictureWidth, int pictureHeight, bool withMessage) {
  CardLayout card;
  card.pageWidth = kCardWidth;
  card.pageHeight = kCardHeight;
  const double margin = kMarginMm * kPointsPerMillimetre;
  const double band = withMessage ? kMessageBandMm * kPointsPerMillimetre : 0;
  const CardBox inside{margin, margin, card.pageWidth - 2 * margin, card.pageHeight - 2 * margin - band};
  card.picture = fittedPicture(pictureWidth, pictureHeight, inside);
  if (withMessage) {
    // The message starts half a margin under the picture's real bottom. A picture limited by width
    // ends higher, so its band grows taller.
    const double top = card.picture.y + card.picture.height + margin / 2;
    card.message = {margin, top, card.pageWidth - 2 * margin, card.pageHeight - margin - top};
    card.fontSize = kMessageFontSize;
    card.lineHeight = kMessageLineHeight;
    // Truncates. For a picture that fills the height: the area is 203.5 points tall and its bottom
    // is at 220.5. The band then starts at 229.0 and is 51.0 points high, and 51.0 / 11.5 gives 4
    // lines.
    card.mostLines = static_cast<int>(card.message.height / kMessageLineHeight);
  }
  return card;
}

std::vector<std::string> messageLines(std::string_view message, double width, int mostLines,
                                      const std::function<double(std::string_view)>& widthOf) {
  std::vector<std::string> lines;
  for (const std::string_view written : writtenLines(message)) breakLine(written, width, widthOf, lines);
  // A negative mostLines counts as zero; cutting to zero leaves no line to carry the ellipsis.
  if (lines.size() > static_cast<std::size_t>(std::max(mostLines, 0))) {
    lines.resize(static_cast<std::size_t>(std::max(mostLines, 0)));
    // The ellipsis goes on the last kept line without that line being measured again.
    if (!lines.empty()) lines.back() += "…";
  }
  return lines;
}

}  // namespace lumora
