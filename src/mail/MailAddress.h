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
// Refuses an empty answer, several addresses, display names, any line break
// or control character (which could add or change a header), and an encoded
// word ("=?"), which a mail program would decode into another mailbox.
AddressCheck checkAddress(std::string_view typed);

// The configured sender: "Name <address>", "\"Name\" <address>" or a plain address.
struct SenderCheck {
  Result result;        // why the sender cannot be used; ok when it can
  std::string name;     // UTF-8, without quotes; may be empty
  std::string address;  // a checked address
};
SenderCheck checkSender(std::string_view configured);

// The two halves of a checked address, split at its last "@".
std::string localPartOf(const std::string& address);
std::string domainOf(const std::string& address);

// True when the text holds a line break or another control character.
bool hasControlCharacters(std::string_view text);

}  // namespace lumora
