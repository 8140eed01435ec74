// A list of friends, any bytes: CSV or vCard in any encoding, found by the
// reader or given. Every row that is to be greeted has a name a greeting can
// be made of; a list that cannot be read has no rows; and a code page the
// reader assumed, given, reads the list the same.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "FuzzCheck.h"
#include "batch/ContactList.h"
#include "commands/Messages.h"
#include "platform/TextCodes.h"

namespace {

using namespace lumora;

void checkList(const ContactList& list) {
  FUZZ_CHECK(list.read || list.contacts.empty());
  int lastLine = 0;
  for (const Contact& contact : list.contacts) {
    FUZZ_CHECK(contact.line >= 1 && contact.line >= lastLine);
    lastLine = contact.line;
    FUZZ_CHECK(isUtf8(contact.name) && isUtf8(contact.address));
    if (!contact.usable) continue;
    FUZZ_CHECK(nameCheck(contact.name));
    FUZZ_CHECK(!contact.name.empty() && trimmed(contact.name) == contact.name);
  }
}

bool sameContacts(const ContactList& a, const ContactList& b) {
  if (reasonInEnglish(a.read) != reasonInEnglish(b.read) || a.contacts.size() != b.contacts.size()) return false;
  for (std::size_t k = 0; k < a.contacts.size(); ++k)
    if (a.contacts[k].name != b.contacts[k].name || a.contacts[k].address != b.contacts[k].address ||
        a.contacts[k].line != b.contacts[k].line ||
        reasonInEnglish(a.contacts[k].usable) != reasonInEnglish(b.contacts[k].usable))
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ContactList found = parseContactList(bytes);
  checkList(found);
  if (found.assumedEncoding) FUZZ_CHECK(sameContacts(found, parseContactList(bytes, {}, found.assumedEncoding)));
  for (const TextEncoding given :
       {TextEncoding::Utf8, TextEncoding::Utf16, TextEncoding::Windows1250, TextEncoding::Iso8859_2}) {
    const ContactList list = parseContactList(bytes, {}, given);
    checkList(list);
    FUZZ_CHECK(!list.assumedEncoding);
  }
  return 0;
}
