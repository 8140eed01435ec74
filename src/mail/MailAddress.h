// The friend's e-mail address as typed, checked before anything is sent.
#pragma once

#include <string>
#include <string_view>

#include "platform/Result.h"

namespace lumora {

struct AddressCheck {
  Result result;        // why the address cannot be used; ok when it can
  std::string address;  // the address without the spaces around it
};

// Accepts one plain address, name@domain, with spaces around it ignored.
// Refuses an empty answer, several addresses, display names, and any line
// break or control character (which could add or change a header).
AddressCheck checkAddress(std::string_view typed);

// True when the text holds a line break or another control character.
bool hasControlCharacters(std::string_view text);

}  // namespace lumora
