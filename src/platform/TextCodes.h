// Character codes of the prompts' language: Windows-1250, the single-byte code
// page of Slovenian. A character it cannot hold counts as 63 ("?"); lengths
// count characters (code points), not bytes.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace lumora {

// Asc of every character of a UTF-8 text, in order.
std::vector<int> windows1250Codes(std::string_view utf8);

// Len: the number of characters; a malformed byte counts as one character.
std::size_t characterCount(std::string_view utf8);

}  // namespace lumora
