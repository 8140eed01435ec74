// A list of friends, any bytes: CSV or vCard in any encoding. Every row that
// is to be greeted has a name a greeting can be made of.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "batch/ContactList.h"
#include "platform/TextCodes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumora;
  const ContactList list = parseContactList(std::string_view(reinterpret_cast<const char*>(data), size));
  int lastLine = 0;
  for (const Contact& contact : list.contacts) {
    FUZZ_CHECK(contact.line >= 1 && contact.line >= lastLine);
    lastLine = contact.line;
    FUZZ_CHECK(isUtf8(contact.name) && isUtf8(contact.address));
    if (!contact.problem.empty()) continue;
    FUZZ_CHECK(nameProblem(contact.name).empty());
    FUZZ_CHECK(!contact.name.empty() && trimmed(contact.name) == contact.name);
  }
  return 0;
}
