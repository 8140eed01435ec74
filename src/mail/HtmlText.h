// The HTML text of a mail: its picture, then its message.
#pragma once

#include <string>
#include <string_view>

namespace lumora {

// An HTML document (UTF-8, lines ending in LF) that shows the picture at
// `pictureSource` ("cid:..."; empty: no picture) with `altText` in its place
// where pictures are not shown, and below it the message: its paragraphs,
// parted by blank lines, each a <p>, and each other line break a <br>.
// Every character that means something in HTML is escaped, so the message
// reads as typed.
std::string htmlText(std::string_view message, std::string_view pictureSource, std::string_view altText);

// The text with &, <, >, " and ' written as HTML's character references, so
// that it reads as typed in an element or an attribute.
std::string htmlEscaped(std::string_view text);

}  // namespace lumora
