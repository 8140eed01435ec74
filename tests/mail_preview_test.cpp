// A mail merge's dry run shows what --send would send: OUT_DIR/preview holds
// each row's mail, byte for byte the message the SMTP server then takes, and
// a contact sheet a browser shows; --test-to mails the first rows' mails to
// one address and marks nothing sent. Against a real SMTP server on
// 127.0.0.1 and headless Chromium.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "batch/Results.h"
#include "support/MailAccountTest.h"
#include "support/ReadMail.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A list with what the sheet must mark: an address given twice, none, and a
// row without a name (no picture); a name that HTML would take for markup.
constexpr const char* kList =
    "name,email\n"
    "Ana Novak,ana@localhost\n"
    "Bojan <b>&amp;,bojan@localhost\n"
    "Cvetka, ANA@localhost\n"
    "Dušan,\n"
    ",eva@localhost\n";

// The value of the first header field of that name replaced by "...".
std::string withoutField(std::string message, const std::string& field) {
  const std::size_t headerEnd = message.find("\r\n\r\n");
  const std::size_t start = message.find("\r\n" + field + ": ");
  if (start == std::string::npos || start > headerEnd) {
    ADD_FAILURE() << "no " << field << " header";
    return message;
  }
  const std::size_t value = start + field.size() + 4;
  return message.replace(value, message.find("\r\n", value) - value, "...");
}

// Whether the preview is the message the server received but for what
// every build of a mail draws anew: its Date and Message-ID (the MIME
// boundaries follow from the parts they enclose). The server keeps the line end that ends the last line
// before the DATA command's "." (RFC 5321), which the client adds.
::testing::AssertionResult sameMail(const std::string& preview, const std::string& received) {
  if (!received.ends_with("\r\n")) return ::testing::AssertionFailure() << "the received mail does not end in CRLF";
  const std::string a = withoutField(withoutField(preview, "Date"), "Message-Id");
  const std::string b = withoutField(withoutField(received.substr(0, received.size() - 2), "Date"), "Message-Id");
  if (a == b) return ::testing::AssertionSuccess();
  std::size_t first = 0;
  while (first < std::min(a.size(), b.size()) && a[first] == b[first]) ++first;
  return ::testing::AssertionFailure() << "the mails differ from byte " << first << ": preview \""
                                       << a.substr(first, 80) << "\", received \"" << b.substr(first, 80) << "\"";
}

std::set<std::string> filesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

class MailPreviewTest : public test::MailAccountTest {
 protected:
  void SetUp() override {
    test::MailAccountTest::SetUp();
    if (IsSkipped()) return;
    test::writeFile(dir_ / "friends.csv", kList);
    writePassword("skrivnost\n", fs::perms::owner_read | fs::perms::owner_write);
  }

  test::RenderRun merge(const std::string& options) {
    return render("--list " + path("friends.csv") + " --own Bo --out-dir " + path("out") + " --jobs 2 --quiet" +
                  " --subject " + test::shellQuoted("Voščilo za {name}") + " --message " +
                  test::shellQuoted("Srečno, {name}!\n{own}") + " " + options);
  }

  fs::path preview() const { return dir_ / "out" / "preview"; }
};

// One file per row that would be sent, CRLF as on the wire, each the very
// message the server takes from --send; a row file an earlier dry run left
// for a row that is no longer sent goes.
TEST_F(MailPreviewTest, TheDryRunWritesTheMailsTheSendSends) {
  fs::create_directories(preview());
  test::writeFile(preview() / "row-4.eml", "left by an earlier dry run");
  const test::RenderRun dry = merge("");
  EXPECT_EQ(dry.exitCode, 1) << dry.err;  // the row without a name
  EXPECT_EQ(filesIn(preview()), (std::set<std::string>{"index.html", "row-1.eml", "row-2.eml"}));
  const std::string previews[] = {test::readFile(preview() / "row-1.eml"), test::readFile(preview() / "row-2.eml")};
  for (const std::string& eml : previews)
    for (std::size_t at = eml.find('\n'); at != std::string::npos; at = eml.find('\n', at + 1))
      ASSERT_EQ(eml[at - 1], '\r') << "a bare LF at byte " << at;
  EXPECT_THAT(messages(), IsEmpty());

  const test::RenderRun sent = merge("--send --password-file " + path("password"));
  EXPECT_EQ(sent.exitCode, 1) << sent.err;
  const std::vector<nlohmann::json> taken = messages();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0]["rcpt_tos"], nlohmann::json::array({"ana@localhost"}));
  EXPECT_EQ(taken[1]["rcpt_tos"], nlohmann::json::array({"bojan@localhost"}));
  for (std::size_t k = 0; k < 2; ++k)
    EXPECT_TRUE(sameMail(previews[k], test::readFile(taken[k]["path"].get<std::string>()))) << "row " << k + 1;
}

// The sheet in a browser: a row per row of the list, every picture loaded,
// names shown as the text they are, and the problems marked in the mail's
// language.
TEST_F(MailPreviewTest, TheContactSheetShowsEveryRowInABrowser) {
  const test::RenderRun dry = merge("");
  ASSERT_EQ(dry.exitCode, 1) << dry.err;
  const fs::path shown = dir_ / "shown.json";
  const std::string command = std::string(test::kSystemPython) + " " + LUMORA_TEST_SOURCE_DIR +
                              "/support/contact_sheet.py " + (preview() / "index.html").string() + " >" +
                              shown.string() + " 2>" + (dir_ / "chromium.log").string();
  const int status = std::system(command.c_str());
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << test::readFile(shown);
  ASSERT_EQ(status, 0) << test::readFile(dir_ / "chromium.log");
  const nlohmann::json sheet = nlohmann::json::parse(test::readFile(shown));
  EXPECT_EQ(sheet["lang"], "sl");

  const struct {
    std::string name, address;
    std::vector<std::string> problems;
  } expected[] = {
      {"Ana Novak", "ana@localhost", {}},
      {"Bojan <b>&amp;", "bojan@localhost", {}},
      {"Cvetka", "ANA@localhost", {"isti naslov kot v vrstici 1"}},
      {"Dušan", "", {"ni naslova"}},
      {"", "eva@localhost", {"slike ni bilo mogoče narediti"}},
  };
  ASSERT_EQ(sheet["rows"].size(), std::size(expected));
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    const nlohmann::json& row = sheet["rows"][k];
    SCOPED_TRACE("row " + std::to_string(k + 1));
    EXPECT_EQ(row["row"], k + 1);
    EXPECT_EQ(row["name"], expected[k].name);
    EXPECT_EQ(row["address"], expected[k].address);
    EXPECT_EQ(row["problems"].get<std::vector<std::string>>(), expected[k].problems);
    EXPECT_EQ(row["subject"], "Voščilo za " + expected[k].name);
    EXPECT_EQ(row["message"], "Srečno, " + expected[k].name + "!\nBo");
    if (k < 4) EXPECT_EQ(row["picture"], 896);  // loaded, at its width
    else EXPECT_TRUE(row["picture"].is_null());
  }
}

// --test-to mails the first rows' mails to the test address, "[test] "
// before their subjects, and leaves the results as the dry run wrote them,
// also when the test address is refused: the real send that follows mails
// every row.
TEST_F(MailPreviewTest, TestMailsGoToTheTestAddressAndMarkNothingSent) {
  ASSERT_EQ(merge("").exitCode, 1);
  const std::string dryResults = test::readFile(dir_ / "out" / "results.csv");

  const test::RenderRun tried = merge("--test-to tester@localhost --test-rows 1 --password-file " + path("password"));
  EXPECT_EQ(tried.exitCode, 1) << tried.err;
  std::vector<nlohmann::json> taken = messages();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0]["rcpt_tos"], nlohmann::json::array({"tester@localhost"}));
  const test::ReadMail mail = test::readMail(test::readFile(taken[0]["path"].get<std::string>()));
  EXPECT_EQ(mail.to, "tester@localhost");
  EXPECT_EQ(mail.subject, "[test] Voščilo za Ana Novak");
  EXPECT_EQ(mail.body, "Srečno, Ana Novak!\r\nBo");
  EXPECT_TRUE(test::readFile(dir_ / "out" / "results.csv") == dryResults);

  ASSERT_EQ(merge("--test-to tester@localhost --password-file " + path("password")).exitCode, 1);
  taken = messages();
  ASSERT_EQ(taken.size(), 3u);  // the two rows that would be sent, fewer than three
  EXPECT_EQ(test::readMail(test::readFile(taken[2]["path"].get<std::string>())).subject, "[test] Voščilo za Bojan <b>&amp;");

  // A test mail refused: said, no other tried, and still nothing marked.
  const test::RenderRun refused = merge("--test-to nikogar@localhost --password-file " + path("password"));
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_THAT(refused.err, ::testing::HasSubstr("the test mail to nikogar@localhost was not sent: the mail server refused"));
  EXPECT_EQ(messages().size(), 3u);
  EXPECT_TRUE(test::readFile(dir_ / "out" / "results.csv") == dryResults);

  ASSERT_EQ(merge("--send --password-file " + path("password")).exitCode, 1);
  taken = messages();
  ASSERT_EQ(taken.size(), 5u);
  EXPECT_EQ(taken[3]["rcpt_tos"], nlohmann::json::array({"ana@localhost"}));
  EXPECT_EQ(taken[4]["rcpt_tos"], nlohmann::json::array({"bojan@localhost"}));
}

}  // namespace
}  // namespace lumora
