// The words of a greeting mail: subject and message templates with {name},
// {own} and {column:Header}, the defaults of the mail's language, the
// subject kept to one line, and the message file's reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/CommandFailures.h"
#include "commands/MailText.h"
#include "support/RenderCommand.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// Headers and cells pair by position: the third header, padded with spaces, is the Company column,
// and its cell Podjetje d.o.o. is what the {column:Company} cases expect.
const std::vector<std::string> kHeaders = {"Name", "E-mail", " Company "};
const std::vector<std::string> kCells = {"Ana", "ana@example.si", "Podjetje d.o.o."};

TEST(MailTextTest, TemplatesAreFilledOrRefusedNamingWhatIsWrong) {
  // {name} fills from the first field and {own} from the second (Ana and Bo in the first case);
  // single has no header or cell list, so any {column:...} in it fails with ColumnWithoutList
  // rather than UnknownColumn.
  const MailFields row{"Ana", "Bo", &kHeaders, &kCells};
  const MailFields single{"Ana", "Bo", nullptr, nullptr};
  const struct {
    const char* text;
    MailPart part;
    // A reference is enough, since row and single outlive the loop that reads the cases.
    const MailFields& fields;
    const char* filled;  // when it is filled
    Failure failure;     // else why not
    // The details name the whole placeholder when it is unknown or has no list, only the header
    // for an unknown column, and nothing otherwise.
    const char* details;
  } cases[] = {
      {"Srečno, {name}! {own}", MailPart::Message, single, "Srečno, Ana! Bo", {}, ""},
      {"Za {column:Company}, {name}", MailPart::Subject, row, "Za Podjetje d.o.o., Ana", {}, ""},
      {"{column: company }", MailPart::Subject, row, "Podjetje d.o.o.", {}, ""},  // as the list's headers are matched
      {"Vrstica 1\nVrstica 2, {name}\r\n", MailPart::Message, single, "Vrstica 1\nVrstica 2, Ana\r\n", {}, ""},
      // Braces that make no placeholder are text.
      {"a { b } c {", MailPart::Subject, single, "a { b } c {", {}, ""},
      {"{{name}} :-} {:-)}", MailPart::Subject, single, "{Ana} :-} {:-)}", {}, ""},
      {"{nmae}", MailPart::Message, single, "", CommandFailure::UnknownPlaceholder, "{nmae}"},
      {"{Name}", MailPart::Subject, single, "", CommandFailure::UnknownPlaceholder, "{Name}"},
      {"{column:Firm}", MailPart::Message, row, "", CommandFailure::UnknownColumn, "Firm"},
      {"{column:Company}", MailPart::Message, single, "", CommandFailure::ColumnWithoutList, "{column:Company}"},
      // A subject is one header line: a line break in it, typed or filled in, would start another header.
      {"voscilo\r\nBcc: eva@example.si", MailPart::Subject, single, "", CommandFailure::SubjectNotOneLine, ""},
      {"voscilo\nBcc: eva@example.si", MailPart::Subject, single, "", CommandFailure::SubjectNotOneLine, ""},
      {"voscilo\t", MailPart::Subject, single, "", CommandFailure::SubjectNotOneLine, ""},
  };
  for (const auto& c : cases) {
    // The sentinel shows that a refused template leaves the output string as it was.
    std::string filled = "untouched";
    const Result result = fillMailTemplate(c.text, c.part, c.fields, filled);
    EXPECT_EQ(result.failure, c.failure) << c.text;
    EXPECT_EQ(result.details, c.details) << c.text;
    // On success the filled text must match exactly; on any failure the sentinel must remain.
    EXPECT_EQ(filled, c.failure == Failure::None ? std::string(c.filled) : "untouched") << c.text;
  }
}

TEST(MailTextTest, ANameOrCellWithALineBreakMakesNoSubjectButMayGoInTheText) {
  const std::vector<std::string> cells = {"Ana", "ana@example.si", "Firma\r\nBcc: eva@example.si"};
  // The line break reaches the subject only through the name and the cell, not through the
  // template text.
  const MailFields row{"Ana\r\nBcc: eva@example.si", "Bo", &kHeaders, &cells};
  std::string filled;
  EXPECT_EQ(fillMailTemplate("Za {name}", MailPart::Subject, row, filled).failure, CommandFailure::SubjectNotOneLine);
  EXPECT_EQ(fillMailTemplate("{column:Company}", MailPart::Subject, row, filled).failure, CommandFailure::SubjectNotOneLine);
  // A message may hold line breaks, so the same name is filled in byte for byte.
  ASSERT_TRUE(fillMailTemplate("Za {name}", MailPart::Message, row, filled));
  EXPECT_EQ(filled, "Za Ana\r\nBcc: eva@example.si");
}

TEST(MailTextTest, LongTextsAreRefusedAsTheyAreAndAsFilled) {
  std::string filled;
  // A subject of exactly kMostSubjectBytes passes and one byte more fails, so the limit itself is
  // allowed.
  const std::string subject(kMostSubjectBytes, 'a');
  EXPECT_TRUE(fillMailTemplate(subject, MailPart::Subject, {}, filled));
  EXPECT_EQ(fillMailTemplate(subject + "a", MailPart::Subject, {}, filled).failure, CommandFailure::SubjectTooLong);
  const MailFields longName{std::string(600, 'n'), "Bo", nullptr, nullptr};
  // The template is short, but filled it is 600 + 1 + 600 = 1201 bytes, so the length is checked
  // after filling as well as before.
  EXPECT_EQ(fillMailTemplate("{name} {name}", MailPart::Subject, longName, filled).failure, CommandFailure::SubjectTooLong);
  EXPECT_EQ(fillMailTemplate(std::string(kMostMessageBytes + 1, 'a'), MailPart::Message, {}, filled).failure,
            CommandFailure::MessageTooLong);
}

TEST(MailTextTest, TheDefaultsFollowTheMailsLanguage) {
  MailSettings settings;
  // Default settings name no language, so the fallback passed in decides, and each language has
  // its own default subject.
  EXPECT_EQ(subjectTemplateOf(settings, mailLanguageOf(settings, MailLanguage::Slovenian)), "voscilo");
  EXPECT_EQ(subjectTemplateOf(settings, mailLanguageOf(settings, MailLanguage::English)), "New Year greeting");
  EXPECT_EQ(defaultMessage(MailLanguage::Slovenian), "Srečno novo leto!");
  EXPECT_EQ(defaultMessage(MailLanguage::English), "Happy New Year!");
  // language=en overrides the Slovenian fallback, and the subject is taken as written, with its
  // non-ASCII letters and placeholder.
  settings = mailSettingsOf("[mail]\nlanguage=en\nsubject=Voščilo za {name}\n");
  EXPECT_EQ(mailLanguageOf(settings, MailLanguage::Slovenian), MailLanguage::English);
  EXPECT_EQ(subjectTemplateOf(settings, MailLanguage::English), "Voščilo za {name}");
  // A subject the file writes with a line break is left out, never sent.
  settings = mailSettingsOf("[mail]\nlanguage=de\nsubject=\"voscilo\\r\\nBcc: eva@example.si\"\n");
  // An unknown language such as de falls back to the one passed in.
  EXPECT_EQ(mailLanguageOf(settings, MailLanguage::Slovenian), MailLanguage::Slovenian);
  // The quoted subject with escaped line breaks is dropped, so the Slovenian default comes back.
  EXPECT_EQ(subjectTemplateOf(settings, MailLanguage::Slovenian), "voscilo");
}

using MessageFileTest = test::RenderCommandTest;

TEST_F(MessageFileTest, AMessageFileIsARegularFileOfUtf8Text) {
  // The file opens with the UTF-8 byte order mark and uses CRLF line ends; the reader drops the
  // mark but keeps the CRLFs.
  test::writeFile(dir_ / "message.txt", "\xEF\xBB\xBFSrečno, {name}!\r\nLep pozdrav,\r\n{own}\r\n");
  // The lone byte E8 would begin a three-byte UTF-8 sequence but is followed by 'n', so the text
  // is not valid UTF-8.
  test::writeFile(dir_ / "latin2.txt", "Sre\xE8no!\n");
  // One byte over kMostMessageBytes is refused as unreadable, not as MessageTooLong.
  test::writeFile(dir_ / "large.txt", std::string(kMostMessageBytes + 1, 'a'));
  fs::create_directory(dir_ / "folder");

  std::string message;
  ASSERT_TRUE(readMessageFile((dir_ / "message.txt").string(), message));
  EXPECT_EQ(message, "Srečno, {name}!\r\nLep pozdrav,\r\n{own}\r\n");  // the byte order mark left out
  EXPECT_EQ(readMessageFile((dir_ / "latin2.txt").string(), message).failure, CommandFailure::MessageNotUtf8);
  // An oversize file, a directory and a missing path each fail the same way, with the full path
  // given as the details.
  for (const char* unreadable : {"large.txt", "folder", "missing.txt"}) {
    const Result read = readMessageFile((dir_ / unreadable).string(), message);
    EXPECT_EQ(read.failure, CommandFailure::MessageFileUnreadable) << unreadable;
    EXPECT_EQ(read.details, (dir_ / unreadable).string());
  }
}

}  // namespace
}  // namespace lumora
