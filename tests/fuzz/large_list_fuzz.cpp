// A contact list of any bytes, grown large: the line before the last is
// repeated until the list holds a quarter of a megabyte. That is the shape
// of the crafted card that once took minutes (a property over tens of
// thousands of soft-broken lines): run.sh's time limit per input (-timeout)
// catches a reading that is not linear in the list's size. The grown list
// keeps the promises of any list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "batch/ContactList.h"
#include "platform/TextCodes.h"

namespace {

constexpr std::size_t kGrownBytes = 256 << 10;

// The input with its line before the last (up to and with its line end)
// repeated; the input as it is when it has fewer than two line ends.
std::string grown(std::string_view input) {
  const std::size_t lastBreak = input.empty() ? std::string_view::npos : input.rfind('\n', input.size() - 2);
  if (lastBreak == std::string_view::npos || lastBreak == 0) return std::string(input);
  const std::size_t lineStart = input.rfind('\n', lastBreak - 1);
  const std::size_t start = lineStart == std::string_view::npos ? 0 : lineStart + 1;
  const std::string_view line = input.substr(start, lastBreak + 1 - start);
  std::string list(input.substr(0, start));
  while (list.size() < kGrownBytes) list += line;
  return list += input.substr(lastBreak + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumora;
  const std::string list = grown(std::string_view(reinterpret_cast<const char*>(data), size));
  const ContactList contacts = parseContactList(list);
  int lastLine = 0;
  for (const Contact& contact : contacts.contacts) {
    FUZZ_CHECK(contact.line >= 1 && contact.line >= lastLine);
    lastLine = contact.line;
    FUZZ_CHECK(isUtf8(contact.name) && isUtf8(contact.address));
    if (contact.usable) FUZZ_CHECK(nameCheck(contact.name));
  }
  FUZZ_CHECK(contacts.read || contacts.contacts.empty());
  return 0;
}
