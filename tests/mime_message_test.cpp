// The MIME message of a mail, read back as a mail program reads it.
#include <gtest/gtest.h>

#include <string>

#include "mail/MimeMessage.h"
#include "support/ReadMail.h"
#include "mail/MailFailures.h"

namespace lumora {
namespace {

// A subject or a sender's name arrives with every space it had. vmime wrote
// a text as several encoded words, and a space between two of them is lost
// in reading (found by the mime_message fuzz target: "Kovač\" <" came back
// as "Kovač\"<").
TEST(MimeMessageTest, SubjectAndNameKeepTheirSpaces) {
  struct Case { std::string subject, name; } cases[] = {
      {"voscilo", "Ana Novak"},
      {std::string(80, 'x') + "la Kovač\" <spela@example.si " + std::string(80, 'y'), "Špela Kovač iz  Kranja"},
      {"voščilo za  novo leto ", "Ana Novak"},
      {std::string(100, 'x') + " ščž " + std::string(100, 'y'), std::string(70, 'z') + " Žiga"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subject);
    const OutgoingMail mail{"\"" + c.name + "\" <ana@example.si>", "bor@example.si", "", c.subject, "Srečno!", {}, {}};
    std::string message;
    ASSERT_TRUE(buildMimeMessage(mail, message, LineEnds::Crlf));
    const test::ReadMail read = test::readMail(message);
    EXPECT_EQ(read.subject, c.subject);
    EXPECT_EQ(read.from, c.name + " <ana@example.si>");
  }
}

// A subject with a line break or another control character is refused,
// whoever builds the mail: no header can be added through it.
TEST(MimeMessageTest, ASubjectWithAControlCharacterIsRefused) {
  for (const std::string subject : {"voscilo\r\nBcc: eve@example.org", "voscilo\x03", "a\tb"}) {
    std::string message;
    EXPECT_EQ(buildMimeMessage({"", "bor@example.si", "", subject, "Srečno!", {}, {}}, message, LineEnds::Crlf).failure,
              MailFailure::ControlCharacters);
    EXPECT_EQ(message, "");
  }
}

}  // namespace
}  // namespace lumora
