// Comma-separated values as spreadsheets write them: fields in double quotes
// may hold the separator, line breaks and doubled quotes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumora {

struct CsvRecord {
  int line = 0;                     // where the record starts, from 1
  std::vector<std::string> fields;  // at least one, perhaps empty
  bool quoteOpen = false;           // a quoted field ran to the end of the text
};

// The separator of the text's first line: the most frequent of comma,
// semicolon and tab outside quotes; a comma when there is none.
char csvSeparator(std::string_view text);

// Every record of the text; lines end in LF, CRLF or CR.
std::vector<CsvRecord> csvRecords(std::string_view text, char separator);

// One record as a line (CRLF at its end), fields quoted where they need it.
std::string csvLine(const std::vector<std::string>& fields);

}  // namespace lumora
