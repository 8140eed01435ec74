/*
 * Turns a plain message and an optional picture into an HTML mail body. htmlText writes a fixed
 * head, then an image paragraph when a picture source is given, then the message as paragraphs.
 * linesOf splits the message, paragraphsOf groups runs of non-blank lines into <p> elements, and
 * every typed text goes through htmlEscaped.
 */
#include "mail/HtmlText.h"

#include <vector>

namespace lumora {

namespace {

// The message's lines, without their line ends (LF or CRLF).
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // Without a final line end, the last piece is the rest of the text; with one, text ends empty
    // and the loop stops, so "a\n" gives one line rather than an extra empty one.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool isBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// The lines as paragraphs: runs of lines that are not blank.
std::string paragraphsOf(std::string_view message) {
  std::string html;
  bool open = false;
  for (const std::string_view line : linesOf(message)) {
    if (isBlank(line)) {
      if (open) html += "</p>\n";
      open = false;
      continue;
    }
    // The first line of a paragraph opens it and each later one follows a <br>, so "a\nb" gives
    // "<p>a<br>\nb".
    html += open ? "<br>\n" : "<p>";
    html += htmlEscaped(line);
    open = true;
  }
  if (open) html += "</p>\n";
  return html;
}

}  // namespace

std::string htmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string htmlText(std::string_view message, std::string_view pictureSource, std::string_view altText) {
  std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n</head>\n<body>\n";
  if (!pictureSource.empty())
    html += "<p><img src=\"" + htmlEscaped(pictureSource) + "\" alt=\"" + htmlEscaped(altText) +
            "\" style=\"max-width:100%;height:auto\"></p>\n";
  html += paragraphsOf(message);
  return html + "</body>\n</html>\n";
}

}  // namespace lumora
