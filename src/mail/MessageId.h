// The Message-ID every mail lumora composes carries: the mail merge records
// it before the mail leaves, and the builder gives one to a mail without.
#pragma once

#include <string>

namespace lumora {

// The domain of a mail's Message-ID: the sender's, or this machine's name
// when the mail system chooses the sender.
std::string messageIdDomain(const std::string& from);

// "<128 random bits in hex@domain>": no two mails share one.
std::string newMessageId(const std::string& domain);

}  // namespace lumora
