// Lists of friends: CSV from the address books people export from, and
// vCards of every version, read from small files as they come.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/ContactList.h"
#include "commands/Messages.h"
#include "support/Files.h"

namespace lumora {
namespace {

std::string fixture(const std::string& name) { return std::string(LUMORA_TEST_FIXTURES) + "/lists/" + name; }

// A list's failures as the command line words them; "" for none.
std::string english(const Result& r) { return reasonInEnglish(r); }

struct Row {
  int line;
  std::string name, address, problem;
};

struct ListCase {
  const char* file;
  ListColumns columns;
  std::vector<Row> rows;
};

const ListCase kLists[] = {
    // Display Name, else First Name and Last Name; Primary Email.
    {"thunderbird.csv", {}, {{2, "Ana Novak", "ana@example.org", ""}, {3, "Bojan Kralj", "bojan@example.org", ""}}},
    // A quoted comma; Given, Additional and Family Name when Name is empty;
    // the first of the addresses Google joins with " ::: ".
    {"google.csv", {}, {{2, "Kovač, Tina", "tina@example.org", ""}, {3, "Jan Peter Horvat", "jan@example.org", ""}}},
    // Semicolons, a quoted semicolon, CRLF, a blank line, spaces around cells.
    {"plain-semicolons.csv", {},
     {{2, "Eva", "eva@example.org", ""}, {3, "Luka; the younger", "luka@example.org", ""},
      {5, "Maja", "maja@example.org", ""}}},
    // A byte-order mark, Slovenian headers in their own capitals, no address.
    {"slovenian-bom.csv", {}, {{2, "Špela", "spela@example.si", ""}, {3, "Žiga", "", ""}}},
    // Windows-1250 bytes; ime and priimek joined.
    {"windows-1250.csv", {}, {{2, "Črt Šuštar", "crt@example.si", ""}}},
    {"utf16.csv", {}, {{2, "Đurđa", "durda@example.hr", ""}}},
    // Doubled quotes, a line break inside quotes, a row without a name, a
    // quote that never closes.
    {"quoted.csv", {},
     {{2, "Ana \"Anči\" Zupan", "anci@example.org", ""}, {4, "", "nobody@example.org", "no name"},
      {5, "Ana,no end quote,x@example.org", "", "a quoted field is not closed"}}},
    // Columns named on the command line, by header and by number.
    {"thunderbird.csv", {"nickname", "6"},
     {{2, "", "ana.novak@work.example", "no name"}, {3, "", "", "no name"}}},
    {"google.csv", {"Given Name", "E-MAIL 1 - VALUE"},
     {{2, "Tina", "tina@example.org", ""}, {3, "Jan", "jan@example.org", ""}}},
    // 2.1: N without FN, quoted-printable UTF-8, the PREF address; a
    // quoted-printable Windows-1250 FN broken over two lines.
    {"vcard21.vcf", {}, {{1, "Mojca Šubic", "mojca@example.si", ""}, {7, "Mičo Kovačič", "mico@example.si", ""}}},
    // 3.0: an escaped comma, a folded line, TYPE=PREF among the types.
    {"vcard30.vcf", {}, {{1, "Nina, the Lucky Kos", "nina@example.org", ""}}},
    // 4.0: given, additional and family names; a group; PREF=1.
    {"vcard40.vcf", {}, {{1, "Rok Andrej Zupan", "rok@example.org", ""}}},
    {"broken.vcf", {},
     {{1, "", "", "broken vCard: no END:VCARD before line 4"},
      {4, "Tea", "", "broken vCard: line 7 is no property"},
      {9, "", "noname@example.org", "no name"},
      {13, "Ivo", "", ""},
      {17, "", "", "broken vCard: no END:VCARD at the end of the file"}}},
};

TEST(ContactListTest, EachKindOfList) {
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(std::string(c.file) + " with columns \"" + c.columns.name + "\", \"" + c.columns.address + "\"");
    const ContactList list = readContactList(fixture(c.file), c.columns);
    ASSERT_EQ(english(list.read), "");
    ASSERT_EQ(list.contacts.size(), c.rows.size());
    for (size_t k = 0; k < c.rows.size(); ++k) {
      const Contact& got = list.contacts[k];
      const Row& want = c.rows[k];
      EXPECT_EQ(got.line, want.line) << k;
      EXPECT_EQ(got.name, want.name) << k;
      EXPECT_EQ(got.address, want.address) << k;
      EXPECT_EQ(english(got.usable), want.problem) << k;
    }
  }
}

TEST(ContactListTest, ListsThatCannotBeRead) {
  struct Case { std::string file; ListColumns columns; std::string error; } cases[] = {
      {fixture("missing.csv"), {}, "cannot read " + fixture("missing.csv") + ": No such file or directory"},
      {fixture("thunderbird.csv"), {"Nom", ""}, "there is no column \"Nom\" (the headers are \"First Name\", "},
      {fixture("thunderbird.csv"), {"", "8"}, "there is no column \"8\""},
      {fixture("plain-semicolons.csv"), {"0", ""}, "there is no column \"0\""},
      {fixture("vcard30.vcf"), {"FN", ""}, "--name-column and --email-column are for CSV lists"},
  };
  for (const Case& c : cases) {
    const ContactList list = readContactList(c.file, c.columns);
    EXPECT_NE(english(list.read).find(c.error), std::string::npos) << english(list.read);
    EXPECT_TRUE(list.contacts.empty());
  }
  EXPECT_EQ(english(parseContactList("Phone,Email\n01,a@example.org\n").read),
            "no column of names (the headers are \"Phone\", \"Email\"); name it with --name-column");
  EXPECT_EQ(english(parseContactList("\n \n").read), "the list is empty");
  EXPECT_TRUE(parseContactList("name\n").contacts.empty());  // a header alone: nothing to greet
}

// Names are held to what a greeting accepts: at most 100 characters (counted
// as the prompt counts them) and no line breaks.
TEST(ContactListTest, NamesAGreetingCannotTake) {
  const std::string hundred(100, 'a');
  const ContactList list = parseContactList("name\n" + hundred + "\n" + hundred + "b\n\"two\nlines\"\n");
  ASSERT_EQ(list.contacts.size(), 3u);
  EXPECT_EQ(english(list.contacts[0].usable), "");
  EXPECT_EQ(english(list.contacts[1].usable), "the name has more than 100 characters");
  EXPECT_EQ(english(list.contacts[2].usable), "the name holds a line break or another control character");
}

// The parts of a structured name join with one space and none around them,
// even where a part's values are separated by commas with nothing before
// the first or after the last.
TEST(ContactListTest, StructuredNameHasNoSpacesAround) {
  const ContactList list = parseContactList("BEGIN:VCARD\nVERSION:3.0\nN:Novak,;,Ana,;;;\nEND:VCARD\n");
  ASSERT_EQ(list.contacts.size(), 1u);
  EXPECT_EQ(list.contacts[0].name, "Ana Novak");
  EXPECT_EQ(english(list.contacts[0].usable), "");
}

// Lists that are not UTF-8: the code page that reads the bytes where
// Windows-1250 and ISO-8859-2 differ as letters, or the one given.
TEST(ContactListTest, SingleByteCodePages) {
  const std::string latin2 = "ime;priimek\n\xA9pela;\xAE" "agar\nMi\xB9o;Ku\xBE" "elj\n";  // Š, Ž; š, ž in ISO-8859-2
  const std::string windows = "ime;priimek\n\x8Apela;\x8E" "agar\nMi\x9Ao;Ku\x9E" "elj\n";  // the same in Windows-1250
  const std::string either = "ime\n\xC8rt\n";  // Č: the same byte in both
  struct Case {
    std::string bytes;
    std::optional<TextEncoding> given;
    std::vector<std::string> names;
    std::optional<TextEncoding> assumed;
  } cases[] = {
      {latin2, {}, {"Špela Žagar", "Mišo Kuželj"}, TextEncoding::Iso8859_2},
      {windows, {}, {"Špela Žagar", "Mišo Kuželj"}, TextEncoding::Windows1250},
      {either, {}, {"Črt"}, TextEncoding::Windows1250},
      {latin2, TextEncoding::Windows1250, {"©pela ®agar", "Miąo Kuľelj"}, {}},
  };
  for (const Case& c : cases) {
    const ContactList list = parseContactList(c.bytes, {}, c.given);
    ASSERT_EQ(english(list.read), "");
    ASSERT_EQ(list.contacts.size(), c.names.size());
    for (std::size_t k = 0; k < c.names.size(); ++k) EXPECT_EQ(list.contacts[k].name, c.names[k]);
    EXPECT_EQ(list.assumedEncoding, c.assumed);
  }
}

// Bytes that the encoding in question does not read stop the list, named by
// line and byte.
TEST(ContactListTest, BytesOfNoEncoding) {
  struct Case { std::string bytes; std::optional<TextEncoding> given; std::string error; } cases[] = {
      {"name\nAna\nJo\x81ze\n", {}, "line 3, byte 3 (0x81) is no character of UTF-8, Windows-1250 or ISO-8859-2"},
      {"name\r\nAna\r\n\x8Apela\r\n", TextEncoding::Iso8859_2, "line 3, byte 1 (0x8A) is no character of ISO-8859-2"},
      {"\xEF\xBB\xBFname\n\xC8rt\n", {}, "line 2, byte 1 (0xC8) is no character of UTF-8"},
      {"name\n\xC8rt\n", TextEncoding::Utf8, "line 2, byte 1 (0xC8) is no character of UTF-8"},
      {"name\n\x98\n", TextEncoding::Windows1250, "line 2, byte 1 (0x98) is no character of Windows-1250"},
  };
  for (const Case& c : cases) {
    const ContactList list = parseContactList(c.bytes, {}, c.given);
    EXPECT_EQ(english(list.read), c.error);
    EXPECT_TRUE(list.contacts.empty());
  }
}

std::string utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// A surrogate without its pair is one unreadable character, and the rows
// after it are read as they are; a last odd byte is no row of its own.
TEST(ContactListTest, Utf16ThatIsNotQuiteRight) {
  for (const bool bigEndian : {false, true}) {
    const std::u16string rows = u"name\nAna\nBo\xD800r\nCene\nDan\xDC00\n";
    const ContactList list = parseContactList(utf16(rows, bigEndian) + "\x0A");
    ASSERT_EQ(english(list.read), "");
    ASSERT_EQ(list.contacts.size(), 4u) << bigEndian;
    EXPECT_EQ(list.contacts[0].name, "Ana");
    EXPECT_EQ(list.contacts[1].name, "Bo\uFFFDr");
    EXPECT_EQ(list.contacts[2].name, "Cene");
    EXPECT_EQ(list.contacts[3].name, "Dan\uFFFD");
    // Without a byte-order mark, when the list's encoding is given.
    const ContactList unmarked = parseContactList(utf16(u"ime\n\u0110ur\u0111a\n", bigEndian).substr(2), {},
                                                  TextEncoding::Utf16);
    ASSERT_EQ(unmarked.contacts.size(), 1u);
    EXPECT_EQ(unmarked.contacts[0].name, "Đurđa");
  }
}

// A quoted-printable soft break ends its line before any folding is looked
// at: the line after it goes on the value as it is, its space included.
TEST(ContactListTest, SoftBreakBeforeFolding) {
  const ContactList list = parseContactList(
      "BEGIN:VCARD\r\nVERSION:2.1\r\n"
      "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C4=8Crtomir =C5=A0u=C5=A1tar=\r\n Jr\r\n"
      "N;ENCODING=QUOTED-PRINTABLE:A=\r\nB\r\n folded\r\n"
      "END:VCARD\r\n");
  ASSERT_EQ(list.contacts.size(), 1u);
  EXPECT_EQ(list.contacts[0].name, "Črtomir Šuštar Jr");
  EXPECT_EQ(english(list.contacts[0].usable), "");
}

// A card of 40 000 soft-broken lines (1.6 MB) is read in time linear in its
// size: once it took minutes. The bound is far above what a loaded machine
// needs and far below what the quadratic reading took.
TEST(ContactListTest, LongCardsReadInLinearTime) {
  const std::string softBroken = std::string(38, 'A') + "=\r\n";
  struct Case { std::string head; std::string problem; } cases[] = {
      // No colon: the line is no property, and neither are those after it.
      {"X-NOTE;ENCODING=QUOTED-PRINTABLE=\r\n", "broken vCard: line 3 is no property"},
      // One value over every line: a name far too long.
      {"FN;ENCODING=QUOTED-PRINTABLE:=\r\n", "the name has more than 100 characters"},
  };
  for (const Case& c : cases) {
    std::string card = "BEGIN:VCARD\r\nVERSION:2.1\r\n" + c.head;
    for (int k = 0; k < 40000; ++k) card += softBroken;
    card += "=41\r\nEND:VCARD\r\n";
    const auto start = std::chrono::steady_clock::now();
    const ContactList list = parseContactList(card);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_EQ(list.contacts.size(), 1u);
    EXPECT_EQ(english(list.contacts[0].usable), c.problem);
  }
}

}  // namespace
}  // namespace lumora
