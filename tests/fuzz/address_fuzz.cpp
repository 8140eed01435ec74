// The friend's address as typed, any bytes: what the check accepts is one
// plain address that nothing downstream can read as a header or a list.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "mail/MailAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumora;
  const std::string_view typed(reinterpret_cast<const char*>(data), size);
  const AddressCheck checked = checkAddress(typed);
  if (!checked.result) {
    FUZZ_CHECK(checked.result.failure != Failure::None);
    return 0;
  }

  const std::string& address = checked.address;
  FUZZ_CHECK(!address.empty() && address.size() <= 64 + 1 + 253);
  FUZZ_CHECK(typed.find(address) != std::string_view::npos);  // only the spaces around it go
  FUZZ_CHECK(std::count(address.begin(), address.end(), '@') == 1);
  FUZZ_CHECK(std::all_of(address.begin(), address.end(), [](char c) { return c > 0x20 && c < 0x7F; }));
  FUZZ_CHECK(!hasControlCharacters(address));
  const std::size_t at = address.find('@');
  FUZZ_CHECK(at > 0 && at <= 64 && at + 1 < address.size());
  FUZZ_CHECK(address.front() != '.' && address[at - 1] != '.' && address[at + 1] != '.' && address.back() != '.');

  // Checked again, the address stays as it is.
  const AddressCheck again = checkAddress(address);
  FUZZ_CHECK(again.result && again.address == address);
  return 0;
}
