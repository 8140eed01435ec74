// A list of friends to greet, one row each: a CSV table with a header row or
// a file of vCards, told apart by their content.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/ListText.h"
#include "platform/Result.h"

namespace lumora {

struct Contact {
  int line = 0;         // where the row starts in the file, from 1
  std::string name;     // the friend's name, UTF-8 without spaces around it
  std::string address;  // the e-mail address as written; empty for none
  Result usable;        // why the row cannot be greeted; success when it can
  std::string greeting = {};  // the row's own greeting text; empty: the run's
  std::string variant = {};   // the row's variant as written; empty: the run's
  std::vector<std::string> cells = {};  // a CSV row's cells, without spaces around them, when the columns ask to keep them
};

// Columns named on the command line: a header's text (upper and lower case
// alike) or a column's number from 1; empty to find them by their headers.
struct ListColumns {
  std::string name;
  std::string address;
  std::string greeting = {};  // a greeting text for each row; empty: none
  bool keepCells = false;     // keep every row's cells (a mail's {column:...} reads them)
};

struct ContactList {
  Result read;  // why the file cannot be read as a list at all; success when it can
  std::vector<Contact> contacts;
  std::optional<TextEncoding> assumedEncoding;  // the code page its bytes suggested, when they had to
  std::vector<std::string> headers = {};  // a CSV table's header row, without spaces around the cells; none for vCards
};

// The list in a file's bytes, in the encoding given or, without one, in
// whatever encoding a list comes in.
ContactList parseContactList(std::string_view bytes, const ListColumns& columns = {},
                             std::optional<TextEncoding> encoding = std::nullopt);

// The list of a regular file of at most kMostListBytes.
inline constexpr std::size_t kMostListBytes = 64 << 20;  // over a hundred thousand address-book rows
ContactList readContactList(const std::string& path, const ListColumns& columns = {},
                            std::optional<TextEncoding> encoding = std::nullopt);

// The parts of a list, each over UTF-8 text.
ContactList csvContacts(std::string_view text, const ListColumns& columns);
ContactList vcardContacts(std::string_view text);

// Whether a greeting can be made of a row's name: a failure for none, one
// too long or one with control characters.
Result nameCheck(const std::string& name);

// Whether the row's own greeting text and variant, where it has them, make a greeting.
Result choicesCheck(const Contact& contact);

// The variant a cell gives: a whole number from 0 to kMaxVariant, or nothing.
std::optional<int> variantOfCell(std::string_view cell);

// The text without ASCII white space around it.
std::string_view trimmed(std::string_view text);

}  // namespace lumora
