// What the mail layer's users of vmime share.
#pragma once

#include <string>
#include <vmime/emailAddress.hpp>

namespace lumora {

// vmime asks its platform handler for the time, the host name, files and
// sockets; the handler is set once, before vmime's first use, from any thread.
void setUpVmime();

// A checked address with its two halves taken literally: parsing it would
// decode an encoded word into another mailbox.
vmime::emailAddress literalAddress(const std::string& address);

}  // namespace lumora
