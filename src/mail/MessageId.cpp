/*
 * Makes Message-IDs. The domain is the checked sender's domain, else this machine's host name,
 * else "localhost". The local part is 16 bytes from getrandom written as 32 lowercase hex digits.
 */
#include "mail/MessageId.h"

#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cstddef>

#include "mail/MailAddress.h"

namespace lumora {

std::string messageIdDomain(const std::string& from) {
  if (const SenderCheck sender = checkSender(from); sender.result && !sender.address.empty())
    return domainOf(sender.address);
  std::array<char, 256> host{};
  // Passing size - 1 keeps the array's last zero, so the name ends in a NUL even when cut short.
  if (::gethostname(host.data(), host.size() - 1) == 0 && host[0] != '\0') return host.data();
  return "localhost";
}

std::string newMessageId(const std::string& domain) {
  std::array<unsigned char, 16> bits{};
  std::size_t got = 0;
  while (got < bits.size()) {
    // getrandom may return fewer bytes than asked for, so this loops until all 16 are filled.
    const ssize_t n = ::getrandom(bits.data() + got, bits.size() - got, 0);
    if (n > 0) got += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id = "<";
  // Each byte gives two digits, high nibble first: 0xA7 gives "a7".
  for (const unsigned char b : bits) id += {kHex[b >> 4], kHex[b & 15]};
  return id + "@" + domain + ">";
}

}  // namespace lumora
