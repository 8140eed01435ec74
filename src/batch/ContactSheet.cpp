/*
 * Builds the dry run's contact sheet as one self-contained HTML page. SheetRows turns each
 * ResultRow into a SheetRow holding the subject, the message, the problems and the notes, and
 * tableRow renders that as a table row. contactSheetHtml feeds the rows through in list order and
 * counts as it goes. SheetRows keeps a map from each mailbox to the first row that used it, so
 * rows must reach it in list order for a duplicate to name the earliest row. All the page's words
 * come from the mail's language.
 */
#include "batch/ContactSheet.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

#include "batch/MailPreview.h"
#include "commands/ListFailures.h"
#include "commands/Messages.h"
#include "mail/HtmlText.h"
#include "mail/MailAddress.h"

namespace lumora {

namespace {

// Small enough to read at a glance, and a row of the table to a printed page's strip.
constexpr const char* kStyle =
    "body{font:14px/1.4 sans-serif;margin:1.5em;color:#222}"
    "h1{font-size:1.4em;margin:0 0 .2em}"
    "table{border-collapse:collapse;width:100%}"
    "th,td{border-bottom:1px solid #bbb;padding:.5em;text-align:left;vertical-align:top}"
    "td.row{color:#666;width:2.5em}"
    "td.picture{width:224px}"
    "img{display:block;width:224px;height:auto}"
    ".missing{width:224px;height:168px;background:#eee}"
    ".name,.subject{font-weight:bold}"
    ".address{font-family:monospace}"
    ".message{white-space:pre-wrap;margin:.3em 0}"
    "tr.problem{background:#fff1ee}"
    "tr.problem td.row{border-left:4px solid #b00020}"  // printed also without backgrounds
    ".problems{color:#b00020;font-weight:bold;margin:.3em 0;padding-left:1.2em}"
    ".note{color:#666}"
    "@media print{body{margin:0}tr{break-inside:avoid}a{color:inherit}}";

// A file name as a relative URL: every byte but letters, digits and -._~ percent-encoded.
std::string urlPath(std::string_view name) {
  // Each escaped byte becomes "%" and two upper-case hex digits: a space (0x20) gives "%20", and
  // the two UTF-8 bytes of "č" give "%C4%8D".
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // The byte < 0x80 test keeps only ASCII letters and digits, so a locale whose isalnum accepts
    // high bytes still gets them percent-encoded.
    if (std::isalnum(byte) && byte < 0x80) url += c;
    else if (c == '-' || c == '.' || c == '_' || c == '~') url += c;
    else url += {'%', kHex[byte >> 4], kHex[byte & 15]};
  }
  return url;
}

// Any language other than English gets the Slovenian wording.
std::string reasonIn(MailLanguage language, const Result& why) {
  return language == MailLanguage::English ? reasonInEnglish(why) : reasonInSlovenian(why);
}

// What one row of the sheet shows.
struct SheetRow {
  // A reference into the sheet's rows, so a SheetRow must not outlive them.
  const ResultRow& row;
  std::string subject, message;
  std::vector<std::string> problems;
  std::vector<std::string> notes;
};

class SheetRows {
 public:
  explicit SheetRows(const ContactSheet& sheet)
      : sheet_(sheet),
        said_(sheet.words.language == MailLanguage::English ? contactSheetWordsInEnglish() : contactSheetWordsInSlovenian()) {}

  const ContactSheetWords& said() const { return said_; }

  // Problems are gathered in this order: the picture, then the address, then the mail's wording. A
  // CannotSend row adds the results' own reason only when nothing else already explains the
  // refusal, so one cause is not listed twice.
  SheetRow of(const ResultRow& row) {
    SheetRow shown{row, {}, {}, {}, {}};
    if (!pictureWasMade(row.status)) shown.problems.push_back(said_.pictureNotMade);
    markAddress(shown);
    if (const Result worded = rowMail(sheet_.words, row, sheet_.ownName, shown.subject, shown.message); !worded)
      shown.problems.push_back(reasonIn(sheet_.words.language, worded));
    else if (row.status.state == RowState::CannotSend && shown.problems.empty())
      shown.problems.push_back(row.status.reason);  // the mail as a whole refused: the results' words
    if (row.status.state == RowState::Sent) shown.notes.push_back(said_.sentAlready);
    return shown;
  }

 private:
  // No address, one an earlier row has, or one the mail refuses.
  void markAddress(SheetRow& shown) {
    const MailLanguage language = sheet_.words.language;
    const std::string key = mailboxKey(shown.row.address);
    if (key.empty()) {
      shown.problems.push_back(reasonIn(language, failed(ListFailure::NoAddress)));
      return;
    }
    // emplace keeps the value already stored for a known mailbox. If rows 3 and 7 share a mailbox,
    // row 3 stores 3, and row 7 gets 3 back, so row 7 is marked as mailed already by row 3.
    std::size_t first = firstRows_.emplace(key, shown.row.row).first->second;
    // An earlier row in another shard counts too. If that shard holds the mailbox at row 2, even
    // row 3, the first here, is marked.
    if (const auto other = sheet_.otherShards.find(key); other != sheet_.otherShards.end())
      first = std::min(first, other->second);
    if (first != shown.row.row)
      shown.problems.push_back(reasonIn(language, failed(ListFailure::AddressMailedAlready, std::to_string(first))));
    // The syntax check runs even after a duplicate is found, so a row can show both problems.
    if (const AddressCheck checked = checkAddress(shown.row.address); !checked.result)
      shown.problems.push_back(reasonIn(language, checked.result));
  }

  const ContactSheet& sheet_;
  const ContactSheetWords said_;
  std::map<std::string, std::size_t> firstRows_;  // mailbox -> its first row in this sheet
};

std::string pictureCell(const SheetRow& shown) {
  // Without a made picture or a file name, a grey placeholder keeps the column's size. Otherwise
  // the page sits in the preview folder and the pictures sit one level up, hence "../".
  if (!pictureWasMade(shown.row.status) || shown.row.file.empty()) return "<td class=\"picture\"><div class=\"missing\"></div></td>";
  return "<td class=\"picture\"><img src=\"../" + htmlEscaped(urlPath(shown.row.file)) + "\" alt=\"" +
         htmlEscaped(shown.row.name) + "\"></td>";
}

// An empty list adds no markup at all, rather than an empty <ul>; kind becomes the list's CSS
// class.
std::string listOf(const std::vector<std::string>& items, const char* kind) {
  if (items.empty()) return {};
  std::string list = std::string("<ul class=\"") + kind + "\">";
  for (const std::string& item : items) list += "<li>" + htmlEscaped(item) + "</li>";
  return list + "</ul>";
}

std::string tableRow(const SheetRow& shown, const ContactSheetWords& said) {
  const ResultRow& row = shown.row;
  // The "row-N" id gives each row an anchor. The "problem" class draws the red edge, which stays
  // visible when backgrounds are not printed.
  std::string html = "<tr id=\"row-" + std::to_string(row.row) + "\" class=\"" +
                     (shown.problems.empty() ? "ok" : "problem") + "\"><td class=\"row\">" + std::to_string(row.row) +
                     "</td>" + pictureCell(shown);
  html += "<td><div class=\"name\">" + htmlEscaped(row.name) + "</div><div class=\"address\">" + htmlEscaped(row.address) +
          "</div>" + listOf(shown.problems, "problems") + listOf(shown.notes, "note") + "</td>";
  html += "<td><div class=\"subject\">" + htmlEscaped(shown.subject) + "</div><div class=\"message\">" +
          htmlEscaped(shown.message) + "</div>";
  // Only rows that would be sent have a preview mail file to link to.
  if (row.status.state == RowState::WouldSend)
    html += "<a href=\"" + previewFileName(row.row) + "\">" + htmlEscaped(said.mailFile) + "</a>";
  return html + "</td></tr>\n";
}

}  // namespace

// A single pass renders every row and counts the rows that would be sent and the rows with
// problems; the bools add as 0 or 1. The counts head the page, so the body is built first.
std::string contactSheetHtml(const ContactSheet& sheet) {
  SheetRows rows(sheet);
  const ContactSheetWords& said = rows.said();
  std::string body;
  std::size_t toBeSent = 0, withProblems = 0;
  for (const ResultRow& row : sheet.rows) {
    const SheetRow shown = rows.of(row);
    toBeSent += row.status.state == RowState::WouldSend;
    withProblems += !shown.problems.empty();
    body += tableRow(shown, said);
  }
  return "<!DOCTYPE html>\n<html lang=\"" + said.language + "\"><head><meta charset=\"utf-8\"><title>" +
         htmlEscaped(said.title) + "</title><style>" + kStyle + "</style></head>\n<body><h1>" + htmlEscaped(said.title) +
         "</h1><p>" + htmlEscaped(said.rows) + ": " + std::to_string(sheet.rows.size()) + ", " + htmlEscaped(said.toBeSent) +
         ": " + std::to_string(toBeSent) + ", " + htmlEscaped(said.withProblems) + ": " + std::to_string(withProblems) +
         "</p>\n<table><thead><tr><th>#</th><th>" + htmlEscaped(said.picture) + "</th><th>" +
         htmlEscaped(said.nameAndAddress) + "</th><th>" + htmlEscaped(said.subjectAndMessage) +
         "</th></tr></thead>\n<tbody>\n" + body + "</tbody></table></body></html>\n";
}

// For example, shard 2 of 3 gives "index-2-of-3.html"; a run that is not split gives "index.html".
std::string contactSheetFileName(int shard, int shards) {
  if (shards <= 1) return "index.html";
  return "index-" + std::to_string(shard) + "-of-" + std::to_string(shards) + ".html";
}

}  // namespace lumora
