/*
 * Reads and writes spreadsheet CSV text. csvSeparator guesses the separator from the first line,
 * and csvRecords walks the text one character at a time with a quoted flag, splitting it into
 * records that remember the line they start on. csvLine writes a record back with commas, quoting
 * only the fields that need it.
 */
#include "batch/Csv.h"

namespace lumora {

// Only the first line is counted, outside quotes. A doubled quote toggles the flag twice and so
// changes nothing. For "a;b,c;d" the count is two semicolons to one comma, giving ';'. In a tie
// between semicolons and tabs, the semicolon wins; a tie with commas gives a comma.
char csvSeparator(std::string_view text) {
  int commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if (semicolons > commas && semicolons >= tabs) return ';';
  if (tabs > commas && tabs > semicolons) return '\t';
  return ',';
}

// Every record starts with one empty field, so fields is never empty. line counts breaks inside
// quoted fields too, which keeps each record's number at its physical line.
std::vector<CsvRecord> csvRecords(std::string_view text, char separator) {
  std::vector<CsvRecord> records;
  CsvRecord record{1, {std::string()}, false};
  int line = 1;
  bool quoted = false, fieldStarted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t start = i;
    const char c = text[i];
    const bool lineBreak = c == '\n' || c == '\r';
    // A CRLF counts as one break. Skipping the LF here also makes the substr below copy both bytes
    // into a quoted field.
    if (lineBreak && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (lineBreak) ++line;
    if (quoted) {
      if (c != '"') record.fields.back() += text.substr(start, i + 1 - start);  // a line break as written
      else if (i + 1 < text.size() && text[i + 1] == '"') record.fields.back() += text[++i];
      else quoted = false;
    } else if (c == '"' && !fieldStarted) {
      quoted = fieldStarted = true;
    } else if (c == separator) {
      record.fields.emplace_back();
      fieldStarted = false;
    } else if (lineBreak) {
      records.push_back(std::move(record));
      // An empty line yields a record with one empty field; callers drop blank records themselves.
      record = {line, {std::string()}, false};
      fieldStarted = false;
    } else {
      record.fields.back() += c;
      fieldStarted = true;
    }
  }
  // With no final line break, the last record is kept only if it has content or an open quote.
  // Text that ends in a break leaves an empty record that is dropped here.
  record.quoteOpen = quoted;
  if (record.fields.size() > 1 || !record.fields.front().empty() || quoted) records.push_back(std::move(record));
  return records;
}

// The output is always comma-separated. For example, say "hi" is written as "say ""hi""".
std::string csvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const std::string& field = fields[k];
    if (k > 0) line += ',';
    // A field with a space at either end is quoted, so that readers which trim cells keep the
    // spaces.
    const bool spaceAround = !field.empty() && (field.front() == ' ' || field.back() == ' ');
    if (field.find_first_of(",;\"\r\n") == std::string::npos && !spaceAround) {
      line += field;
      continue;
    }
    line += '"';
    for (const char c : field) line += c == '"' ? std::string("\"\"") : std::string(1, c);
    line += '"';
  }
  return line + "\r\n";
}

}  // namespace lumora
