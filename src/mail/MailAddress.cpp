/*
 * Checks typed and configured mail addresses before use. checkAddress trims spaces, refuses
 * control characters and encoded words, and splits at the last '@' into a local part and a domain,
 * each checked for length and characters through isDotSeparated. checkSender accepts a plain
 * address or a name followed by an address in angle brackets, and checks the address part with
 * checkAddress.
 */
#include "mail/MailAddress.h"
#include "mail/MailFailures.h"

#include <algorithm>

namespace lumora {

namespace {

// Characters of a local part besides letters and digits (RFC 5322 atext).
constexpr std::string_view kLocalSymbols = "!#$%&'*+-/=?^_`{|}~";

bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Dot-separated pieces, none empty, each made only of allowed characters.
template <typename Allowed>
bool isDotSeparated(std::string_view text, Allowed allowed) {
  if (text.empty() || text.front() == '.' || text.back() == '.') return false;
  // A doubled dot would leave an empty piece between the dots.
  if (text.find("..") != std::string_view::npos) return false;
  return std::all_of(text.begin(), text.end(), [&](char c) { return c == '.' || allowed(c); });
}

bool isLocalPart(std::string_view local) {
  return local.size() <= 64 && isDotSeparated(local, [](char c) {
           return isAsciiAlnum(c) || kLocalSymbols.find(c) != std::string_view::npos;
         });
}

// Host names: labels of letters, digits and hyphens, no hyphen at either end.
// A single label (localhost) is accepted for the machine's own mail.
bool isDomain(std::string_view domain) {
  if (domain.size() > 253 || !isDotSeparated(domain, [](char c) { return isAsciiAlnum(c) || c == '-'; })) return false;
  size_t start = 0;
  // Labels are never empty here, since isDotSeparated already refused leading, trailing and
  // doubled dots, so front() and back() always have a character. After the last label, end is
  // domain.size() and start moves past it, ending the loop; "a.b-" is refused at label "b-".
  while (start <= domain.size()) {
    const size_t end = std::min(domain.find('.', start), domain.size());
    const std::string_view label = domain.substr(start, end - start);
    if (label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    start = end + 1;
  }
  return true;
}

std::string_view withoutOuterSpaces(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // All spaces, or empty, gives an empty view, which checkAddress reports as AddressMissing.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool hasControlCharacters(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

AddressCheck checkAddress(std::string_view typed) {
  // Checked before trimming, so a line break anywhere, even at either end, is refused.
  if (hasControlCharacters(typed))
    return {failed(MailFailure::ControlCharacters), {}};

  const std::string_view address = withoutOuterSpaces(typed);
  if (address.empty()) return {failed(MailFailure::AddressMissing), {}};
  if (address.find("=?") != std::string_view::npos)
    return {failed(MailFailure::AddressEncodedWord, std::string(address)), {}};

  // Splitting at the last '@' puts any earlier '@' into the local part, which isLocalPart then
  // refuses: "a@b@c" fails.
  const size_t at = address.rfind('@');
  const bool valid = at != std::string_view::npos && isLocalPart(address.substr(0, at)) &&
                     isDomain(address.substr(at + 1));
  if (!valid)
    return {failed(MailFailure::AddressInvalid, std::string(address)), {}};
  return {{}, std::string(address)};
}

SenderCheck checkSender(std::string_view configured) {
  const auto refused = [&] { return SenderCheck{failed(MailFailure::SenderInvalid, std::string(configured)), {}, {}}; };
  if (hasControlCharacters(configured)) return refused();
  const std::string_view text = withoutOuterSpaces(configured);
  const size_t open = text.rfind('<');
  if (open == std::string_view::npos) {
    const AddressCheck plain = checkAddress(text);
    return plain.result ? SenderCheck{{}, {}, plain.address} : refused();
  }
  if (text.back() != '>') return refused();
  // The length drops both the '<' and the closing '>'.
  const AddressCheck address = checkAddress(text.substr(open + 1, text.size() - open - 2));
  std::string_view name = withoutOuterSpaces(text.substr(0, open));
  // Only one pair of surrounding quotes is removed; any quote or angle bracket left in the name
  // refuses the sender.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  if (!address.result || name.find_first_of("<>\"") != std::string_view::npos) return refused();
  return {{}, std::string(name), address.address};
}

// Without an '@', both give the whole string, since rfind's npos plus one wraps to 0 in domainOf.
std::string localPartOf(const std::string& address) { return address.substr(0, address.rfind('@')); }

std::string domainOf(const std::string& address) { return address.substr(address.rfind('@') + 1); }

}  // namespace lumora
