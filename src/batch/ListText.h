// The text of a contact list as UTF-8, whatever its file was written in:
// UTF-8 with or without a byte-order mark, UTF-16 with one, or Windows-1250
// (the single-byte code page of Slovenian) when the bytes are not UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace lumora {

std::string listTextAsUtf8(std::string_view bytes);

// Bytes of a named character set as UTF-8 (a vCard 2.1 value's CHARSET);
// bytes the set does not define, or a set iconv does not know, go by the
// rule of a whole list. Each byte that cannot be read becomes U+FFFD.
std::string charsetAsUtf8(std::string_view bytes, const std::string& charset);

}  // namespace lumora
