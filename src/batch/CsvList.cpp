// Contacts from a CSV table: the first row names the columns, in the words of
// the address book that exported it or in plain words.
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "batch/ContactList.h"
#include "batch/Csv.h"
#include "commands/ListFailures.h"

namespace lumora {

namespace {

using Headers = std::vector<std::string_view>;

// Lower case, as each exporter writes them: Thunderbird, Google, Outlook,
// plain words and Slovenian ones.
const Headers kFullNameHeaders = {"display name", "name", "full name", "ime in priimek", "polno ime"};
const Headers kGivenNameHeaders = {"first name", "given name", "ime"};
const Headers kMiddleNameHeaders = {"middle name", "additional name"};
const Headers kFamilyNameHeaders = {"last name", "family name", "surname", "priimek"};
const Headers kAddressHeaders = {"primary email", "e-mail 1 - value", "email", "e-mail",  "email address",
                                 "e-mail address", "e-pošta",        "e-posta", "eposta", "mail"};

const Headers kVariantHeaders = {"variant", "različica", "razlicica"};

// Google puts all the addresses of a contact in one cell.
constexpr std::string_view kGoogleValueSeparator = " ::: ";

// ASCII and the capitals of Slovenian's own letters in lower case.
std::string lowered(std::string_view text) {
  // Trims first, then lowers ASCII byte by byte, then the two-byte UTF-8 capitals Č, Š and Ž,
  // which have lower-case forms of the same length. For example, "E-POŠTA" becomes "e-pošta",
  // which matches kAddressHeaders.
  std::string out(trimmed(text));
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  struct Pair { std::string_view upper, lower; };
  for (const Pair& p : std::array<Pair, 3>{{{"Č", "č"}, {"Š", "š"}, {"Ž", "ž"}}})
    for (std::size_t at = 0; (at = out.find(p.upper, at)) != std::string::npos; at += p.lower.size())
      out.replace(at, p.upper.size(), p.lower);
  return out;
}

// The header row as it was and in lower case, lowered once for all the
// words looked for in it.
struct Header {
  // A reference to the record's cells, so a Header must not outlive them.
  const std::vector<std::string>& cells;
  std::vector<std::string> lower;
};

Header headerOf(const std::vector<std::string>& cells) {
  Header header{cells, {}};
  header.lower.reserve(cells.size());
  for (const std::string& cell : cells) header.lower.push_back(lowered(cell));
  return header;
}

// Candidates form the outer loop, so the list's order beats the column order. With a header
// "Name,Display Name", kFullNameHeaders picks column 2, because "display name" comes before "name"
// in the list.
std::optional<std::size_t> columnOf(const Header& header, const Headers& candidates) {
  for (const std::string_view candidate : candidates)
    for (std::size_t k = 0; k < header.lower.size(); ++k)
      if (header.lower[k] == candidate) return k;
  return std::nullopt;
}

// Gives, for example, "Name", "Email", quoting each trimmed cell for the error message.
std::string headerList(const std::vector<std::string>& header) {
  std::string list;
  for (const std::string& cell : header) list += (list.empty() ? "\"" : ", \"") + std::string(trimmed(cell)) + "\"";
  return list;
}

// A column named on the command line, by its header or its number.
std::optional<std::size_t> namedColumn(const Header& header, const std::string& given, Result& error) {
  // All digits means a column number from 1. More than nine digits become "0", which stoul reads
  // without overflow and the range check then rejects. With five columns, "3" gives index 2, while
  // "0" and "6" fail.
  if (!given.empty() && std::all_of(given.begin(), given.end(), [](unsigned char c) { return std::isdigit(c); })) {
    const unsigned long number = std::stoul(given.size() > 9 ? std::string("0") : given);
    if (number >= 1 && number <= header.cells.size()) return number - 1;
  } else if (const auto found = columnOf(header, {lowered(given)})) {
    return found;
  }
  // The failure carries the header row as its cause, so the message can list the names that would
  // have matched.
  error = failedBecause(ListFailure::NoSuchColumn, given, failed(ListFailure::ListHeaders, headerList(header.cells)));
  return std::nullopt;
}

struct Columns {
  std::optional<std::size_t> fullName, givenName, middleName, familyName, address, greeting, variant;
};

// A named name column is used alone as the full name, with no given, middle or family column.
// Otherwise the name needs a full, given or family column; a middle name alone is not enough. A
// missing address column is not an error, and its rows get an empty address. The variant column is
// found only by its header and never fails.
Result findColumns(const std::vector<std::string>& cells, const ListColumns& named, Columns& columns) {
  const Header header = headerOf(cells);
  Result error;
  if (!named.name.empty()) {
    columns.fullName = namedColumn(header, named.name, error);
  } else {
    columns.fullName = columnOf(header, kFullNameHeaders);
    columns.givenName = columnOf(header, kGivenNameHeaders);
    columns.middleName = columnOf(header, kMiddleNameHeaders);
    columns.familyName = columnOf(header, kFamilyNameHeaders);
    if (!columns.fullName && !columns.givenName && !columns.familyName)
      error = failedBecause(ListFailure::NoNameColumn, {}, failed(ListFailure::ListHeaders, headerList(cells)));
  }
  // A failed Result is falsy, so this returns the failure at once.
  if (!error) return error;
  columns.address = named.address.empty() ? columnOf(header, kAddressHeaders) : namedColumn(header, named.address, error);
  if (!error) return error;
  if (!named.greeting.empty()) columns.greeting = namedColumn(header, named.greeting, error);
  columns.variant = columnOf(header, kVariantHeaders);
  return error;
}

// A missing column, or a row shorter than the header, gives an empty cell rather than an error.
std::string cell(const CsvRecord& record, std::optional<std::size_t> column) {
  if (!column || *column >= record.fields.size()) return {};
  return std::string(trimmed(record.fields[*column]));
}

// The full name when the row has one, else its given, middle and family names.
std::string nameOf(const CsvRecord& record, const Columns& columns) {
  std::string name = cell(record, columns.fullName);
  if (!name.empty()) return name;
  // For given "Ana", an empty middle name and family "Novak", the name is "Ana Novak", and empty
  // parts leave no extra spaces.
  for (const auto column : {columns.givenName, columns.middleName, columns.familyName})
    if (const std::string part = cell(record, column); !part.empty()) name += (name.empty() ? "" : " ") + part;
  return name;
}

std::string addressOf(const CsvRecord& record, const Columns& columns) {
  const std::string address = cell(record, columns.address);
  return std::string(trimmed(address.substr(0, address.find(kGoogleValueSeparator))));
}

bool isBlank(const CsvRecord& record) {
  // Empty lines and rows of only separators or spaces count as blank. They are dropped before the
  // header is chosen, so the header is the first row with any text.
  return std::all_of(record.fields.begin(), record.fields.end(),
                     [](const std::string& field) { return trimmed(field).empty(); });
}

}  // namespace

ContactList csvContacts(std::string_view text, const ListColumns& named) {
  std::vector<CsvRecord> records = csvRecords(text, csvSeparator(text));
  std::erase_if(records, isBlank);
  // Nothing but blank rows, or no text at all, makes the whole list unreadable.
  if (records.empty()) return {failed(ListFailure::ListEmpty), {}, {}, {}};

  Columns columns;
  if (Result found = findColumns(records.front().fields, named, columns); !found) return {std::move(found), {}, {}, {}};

  ContactList list;
  // The header cells are stored trimmed, in column order, so that kept cells line up with them by
  // index.
  for (const std::string& header : records.front().fields) list.headers.emplace_back(trimmed(header));
  for (auto record = records.begin() + 1; record != records.end(); ++record) {
    Contact contact{record->line, nameOf(*record, columns), addressOf(*record, columns), {},
                    cell(*record, columns.greeting), cell(*record, columns.variant), {}};
    // A quote left open swallowed the rest of the file into this row, so only this last row is
    // refused.
    if (record->quoteOpen) contact.usable = failed(ListFailure::QuoteNotClosed);
    // Every cell is kept in column order, not just the columns found.
    if (named.keepCells)
      for (const std::string& field : record->fields) contact.cells.emplace_back(trimmed(field));
    list.contacts.push_back(std::move(contact));
  }
  return list;
}

}  // namespace lumora
