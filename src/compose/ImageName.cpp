#include "compose/GreetingLine.h"

namespace lumora {

namespace {

// Mid(text, k, n): n characters from the k-th (counting from 1); fewer, or
// none, where the text ends first.
std::string mid(const std::string& text, std::size_t k, std::size_t n) {
  return k - 1 < text.size() ? text.substr(k - 1, n) : std::string();
}

}  // namespace

void makeImageName(Session& s) {
  // One reading of the clock gives both texts, so that a name made across
  // midnight cannot join one day's date with the next day's time.
  const LocalTime now = s.clock->now();
  const std::string date = dateText(now);  // MM-DD-YYYY
  const std::string time = timeText(now);  // HH:MM:SS

  // Year, month, day, hours, minutes, seconds, with nothing between them.
  s.imeslike = "GR-" + mid(date, 7, 4) + mid(date, 1, 2) + mid(date, 4, 2) + mid(time, 1, 2) + mid(time, 4, 2) +
               mid(time, 7, 2);
}

}  // namespace lumora
