// The MIME message of a mail, read back as a mail program reads it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/SendCommand.h"
#include "mail/MailFailures.h"
#include "mail/MimeMessage.h"
#include "raster/PictureFiles.h"
#include "support/Files.h"
#include "support/MailParts.h"
#include "support/MailPicture.h"
#include "support/RenderCommand.h"
#include "support/ReadMail.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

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

// A greeting mail as the friend's mail program reads it (Python's email
// module): the text, and its HTML twin with the picture shown above the
// message, from a bitmap saved as the send command saves it.
class GreetingMailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lumora-greeting-mail-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    Snapshot picture{40, 30, std::vector<Colour>(40 * 30, 0x336699)};
    for (int x = 0; x < 40; ++x) picture.pixels[x * 30 / 40 * 40 + x] = 0x00FFFF;  // a diagonal line
    ASSERT_TRUE(savePicture(picture, bitmap()));
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string bitmap() const { return (folder_ / "GR-20170101093005.bmp").string(); }

  GreetingMail greeting(PictureInMail picture = PictureInMail::Inline, MailLanguage language = MailLanguage::Slovenian) const {
    return {"bor@example.si", kMessage, bitmap(), "voscilo", "Ana", "Bo", language, picture};
  }

  // The mail built as it goes over SMTP, written to a file and taken apart.
  nlohmann::json built(const GreetingMail& greeting, std::string* text = nullptr) {
    std::string message;
    EXPECT_TRUE(buildMimeMessage(test::greetingOf(greeting, "Ana Novak <ana@example.si>"), message, LineEnds::Crlf));
    const fs::path file = folder_ / ("mail" + std::to_string(++built_) + ".eml");
    test::writeFile(file, message);
    if (text) *text = message;
    return test::mailParts(file, folder_ / ("parts" + std::to_string(built_)));
  }

  static constexpr const char* kMessage = "Draga Ana & <Bo>,\r\nsrečno!\r\n\r\n \r\nBo";
  fs::path folder_;
  int built_ = 0;
};

TEST_F(GreetingMailTest, ThePictureIsShownAboveTheMessageWithItsAltText) {
  const struct {
    MailLanguage language;
    const char* altText;
  } cases[] = {{MailLanguage::Slovenian, "Novoletno voščilo za Ana od Bo"},
               {MailLanguage::English, "New Year greeting for Ana from Bo"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.altText);
    const nlohmann::json mail = built(greeting(PictureInMail::Inline, c.language));
    ASSERT_FALSE(mail.is_null());
    EXPECT_EQ(mail["structure"], "multipart/alternative(text/plain,multipart/related(text/html,image/png))");
    EXPECT_TRUE(mail["defects"].empty()) << mail["defects"];
    EXPECT_EQ(mail["parts"][0]["text"], "Draga Ana & <Bo>,\nsrečno!\n\n \nBo");

    // The HTML names the picture by its Content-ID; the message is escaped, in paragraphs.
    const std::string html = mail["parts"][1]["text"];
    const nlohmann::json png = mail["parts"][2];
    const std::string id = png["content_id"];
    ASSERT_GT(id.size(), 2u);
    EXPECT_THAT(html, HasSubstr("<img src=\"cid:" + id.substr(1, id.size() - 2) + "\" alt=\"" + c.altText + "\""));
    EXPECT_THAT(html, HasSubstr("<p>Draga Ana &amp; &lt;Bo&gt;,<br>\nsrečno!</p>\n<p>Bo</p>"));
    EXPECT_EQ(png["disposition"], "inline");
    EXPECT_EQ(png["filename"], "GR-20170101093005.png");

    // The very pixels of the saved bitmap.
    const std::string bytes = test::readFile(png["file"].get<std::string>());
    EXPECT_TRUE(test::isPng(bytes));
    EXPECT_TRUE(test::decodedPicture(bytes) == test::decodedPicture(test::readFile(bitmap())));

    EXPECT_THAT(mail["message_id"].get<std::string>(), MatchesRegex("<[0-9a-f]{32}@example\\.si>"));
    EXPECT_FALSE(mail["date"].get<std::string>().empty());
  }
}

// [mail] picture=: the picture shown, the bitmap attached instead (the HTML
// text then without a picture), or both.
TEST_F(GreetingMailTest, ThePictureSettingShapesTheMail) {
  const struct {
    PictureInMail picture;
    const char* structure;
  } cases[] = {
      {PictureInMail::Inline, "multipart/alternative(text/plain,multipart/related(text/html,image/png))"},
      {PictureInMail::Bitmap, "multipart/mixed(multipart/alternative(text/plain,text/html),image/bmp)"},
      {PictureInMail::Both,
       "multipart/mixed(multipart/alternative(text/plain,multipart/related(text/html,image/png)),image/bmp)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(pictureInMailName(c.picture));
    const nlohmann::json mail = built(greeting(c.picture));
    ASSERT_FALSE(mail.is_null());
    EXPECT_EQ(mail["structure"], c.structure);
    const bool shown = test::partOfType(mail, "text/html")["text"].get<std::string>().find("<img") != std::string::npos;
    EXPECT_EQ(shown, c.picture != PictureInMail::Bitmap);
    const nlohmann::json attached = test::partOfType(mail, "image/bmp");
    EXPECT_EQ(attached.is_null(), c.picture == PictureInMail::Inline);
    if (attached.is_null()) continue;
    EXPECT_EQ(attached["disposition"], "attachment");
    EXPECT_EQ(attached["filename"], "GR-20170101093005.bmp");
    EXPECT_TRUE(test::readFile(attached["file"].get<std::string>()) == test::readFile(bitmap()));
  }
}

// The boundaries of a message's text, in order.
std::vector<std::string> boundariesOf(const std::string& text) {
  std::vector<std::string> found;
  for (size_t at = text.find("boundary=\""); at != std::string::npos; at = text.find("boundary=\"", at + 1))
    found.push_back(text.substr(at + 10, text.find('"', at + 10) - at - 10));
  return found;
}

// The same mail builds the same text but for its Date and Message-ID, so that
// a preview of it is what the server receives; another text, other boundaries.
TEST_F(GreetingMailTest, TheSameMailBuildsTheSameTextButForDateAndMessageId) {
  std::string first, second, other;
  built(greeting(PictureInMail::Both), &first);
  built(greeting(PictureInMail::Both), &second);
  GreetingMail changed = greeting(PictureInMail::Both);
  changed.message = "Srečno!";
  built(changed, &other);

  const auto withoutDateAndId = [](std::string text) {
    for (const char* header : {"\r\nDate: ", "\r\nMessage-Id: "}) {
      const size_t start = text.find(header);
      EXPECT_NE(start, std::string::npos) << header;
      if (start != std::string::npos) text.erase(start, text.find("\r\n", start + 2) - start);
    }
    return text;
  };
  EXPECT_EQ(withoutDateAndId(first), withoutDateAndId(second));
  const std::vector<std::string> boundaries = boundariesOf(first), others = boundariesOf(other);
  ASSERT_EQ(boundaries.size(), 3u);
  ASSERT_EQ(others.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_THAT(boundaries[k], MatchesRegex("=_lumora_[0-9a-f]{32}"));
    EXPECT_NE(boundaries[k], others[k]);
  }
}

}  // namespace
}  // namespace lumora
