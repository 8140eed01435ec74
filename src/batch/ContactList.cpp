/*
 * Turns a contact list file into contacts: the bytes become UTF-8, the text's start picks vCard or
 * CSV parsing, and each contact is then marked unusable when its name or its greeting choices fail
 * a check. readContactList reads the file with a size limit and adds the path to a failure;
 * parseContactList does the rest and records an encoding that was guessed rather than given.
 */
#include "batch/ContactList.h"

#include <cctype>
#include <charconv>

#include "batch/ListText.h"
#include "compose/Greeting.h"
#include "compose/GreetingWords.h"
#include "commands/ListFailures.h"
#include "platform/Files.h"

namespace lumora {

namespace {

bool startsVCard(std::string_view text) {
  // Only the first 64 bytes are looked at, past leading whitespace, compared case-insensitively
  // with the lowercase kBegin, so "BEGIN:VCARD" matches.
  const std::string_view first = trimmed(text.substr(0, 64));
  constexpr std::string_view kBegin = "begin:vcard";
  if (first.size() < kBegin.size()) return false;
  for (std::size_t k = 0; k < kBegin.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(first[k])) != kBegin[k]) return false;
  return true;
}

bool hasControlCharacter(std::string_view text) {
  // Reading bytes as unsigned keeps UTF-8 bytes of 0x80 and above unflagged; a tab counts as a
  // control character.
  for (const unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

std::string_view trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

Result nameCheck(const std::string& name) {
  if (name.empty()) return failed(ListFailure::NameMissing);
  if (!nameFitsPrompt(name)) return failed(ListFailure::NameTooLong, std::to_string(kMaxNameLength));
  if (hasControlCharacter(name)) return failed(ListFailure::NameControlCharacter);
  return {};
}

std::optional<int> variantOfCell(std::string_view cell) {
  int variant = 0;
  // The whole cell must be consumed: "3x" stops early and is rejected, "-1" parses but fails the
  // 0..kMaxVariant range, and an empty cell is refused outright.
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), variant);
  if (cell.empty() || error != std::errc() || end != cell.data() + cell.size() || variant < 0 || variant > kMaxVariant)
    return std::nullopt;
  return variant;
}

Result choicesCheck(const Contact& contact) {
  if (Result text = checkGreetingText(contact.greeting); !text) return text;
  // An empty variant cell means the run's own variant applies, so only a filled cell that does not
  // parse fails.
  if (!contact.variant.empty() && !variantOfCell(contact.variant))
    return failed(GreetingFailure::VariantInvalid, contact.variant);
  return {};
}

ContactList parseContactList(std::string_view bytes, const ListColumns& columns,
                             std::optional<TextEncoding> encoding) {
  const ListText text = listTextAsUtf8(bytes, encoding);
  if (!text.read) return {text.read, {}, {}, {}};
  const bool vcards = startsVCard(text.utf8);
  // A vCard list carries its own fields, so naming CSV columns for it is refused.
  if (vcards && !(columns.name.empty() && columns.address.empty() && columns.greeting.empty()))
    return {failed(ListFailure::VCardColumnsNamed), {}, {}, {}};
  ContactList list = vcards ? vcardContacts(text.utf8) : csvContacts(text.utf8, columns);
  for (Contact& contact : list.contacts)
    if (contact.usable) contact.usable = nameCheck(contact.name);
  // Only contacts that passed the name check are checked here, so a row keeps the reason it failed
  // first.
  for (Contact& contact : list.contacts)
    if (contact.usable) contact.usable = choicesCheck(contact);
  if (text.assumed) list.assumedEncoding = text.encoding;
  return list;
}

ContactList readContactList(const std::string& path, const ListColumns& columns,
                            std::optional<TextEncoding> encoding) {
  std::string bytes;
  if (const Result read = readRegularFile(path, kMostListBytes, bytes); !read)
    return {read.failure == Failure::FileError ? failedBecause(ListFailure::ListNotRead, path, read) : read, {}, {}, {}};
  ContactList list = parseContactList(bytes, columns, encoding);
  if (!list.read) list.read = failedBecause(ListFailure::InList, path, list.read);
  return list;
}

}  // namespace lumora
