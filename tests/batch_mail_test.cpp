// Mail merge: lumora-render --list ... --send mails each row's picture to its
// address through the account of the mail settings, against a real SMTP
// server on 127.0.0.1 that refuses one mailbox and drops the connection on
// another. Without --send it is a dry run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "batch/Results.h"
#include "support/MailAccountTest.h"
#include "support/ReadMail.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

struct MergeRow {
  std::string name, address;
  std::string dryRun;  // the status a dry run gives
  std::string sent;    // the status --send gives: its start
};

const std::vector<MergeRow> kRows = {
    {"Ana Novak", "ana@localhost", "would send", "sent"},
    {"Bojan", "nikogar@localhost", "would send", "send failed: the mail server refused the recipient"},
    {"Cvetka", " ANA@localhost", "not sent: the address of row 1", "not sent: the address of row 1"},
    {"Dušan", "", "not sent: no address", "not sent: no address"},
    {"Eva", "padec@localhost", "would send", "send failed: "},
    {"Fanči", "fanci@localhost", "would send", "sent"},
};

class BatchMailTest : public test::MailAccountTest {
 protected:
  void SetUp() override {
    test::MailAccountTest::SetUp();
    if (IsSkipped()) return;
    std::string csv = "name,email\n";
    for (const MergeRow& row : kRows) csv += row.name + "," + row.address + "\n";
    test::writeFile(dir_ / "friends.csv", csv);
    writePassword("skrivnost\n", fs::perms::owner_read | fs::perms::owner_write);
  }

  test::RenderRun merge(const std::string& options) {
    return render("--list " + path("friends.csv") + " --own Bo --out-dir " + path("out") + " --jobs 2 --quiet" +
                  " --message " + test::shellQuoted("Srečno, {name}! {own}") + " " + options);
  }

  std::vector<ResultRow> results() const { return parseResults(test::readFile(dir_ / "out" / "results.csv")); }
};

TEST_F(BatchMailTest, ADryRunSaysWhatWouldBeSentAndSendsNothing) {
  const test::RenderRun run = merge("");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<ResultRow> rows = results();
  ASSERT_EQ(rows.size(), kRows.size());
  for (std::size_t k = 0; k < kRows.size(); ++k) EXPECT_EQ(rows[k].status, kRows[k].dryRun) << kRows[k].name;
  EXPECT_TRUE(messages().empty());
}

// Each mail carries its row's text and picture; a refused recipient and a
// dropped connection mark their rows and the rest go on, at the pace asked
// for; a second run mails only what was not taken.
TEST_F(BatchMailTest, EachRowIsMailedOnceAndFailuresAreItsOwn) {
  const auto start = std::chrono::steady_clock::now();
  const test::RenderRun run = merge("--send --per-minute 120 --password-file " + path("password"));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));  // 4 mails, half a second apart
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const std::vector<ResultRow> rows = results();
  ASSERT_EQ(rows.size(), kRows.size());
  for (std::size_t k = 0; k < kRows.size(); ++k) EXPECT_THAT(rows[k].status, StartsWith(kRows[k].sent)) << kRows[k].name;

  const std::vector<nlohmann::json> taken = messages();
  ASSERT_EQ(taken.size(), 2u);
  const std::pair<std::string, const char*> expected[] = {{"Ana Novak", "ana@localhost"}, {"Fanči", "fanci@localhost"}};
  for (std::size_t k = 0; k < 2; ++k) {
    const auto& [name, address] = expected[k];
    SCOPED_TRACE(name);
    EXPECT_EQ(taken[k]["rcpt_tos"], nlohmann::json::array({address}));
    const test::ReadMail mail = test::readMail(test::readFile(taken[k]["path"].get<std::string>()));
    EXPECT_EQ(mail.from, "Ana Novak <ana@example.si>");
    EXPECT_EQ(mail.body, "Srečno, " + name + "! Bo");
    ASSERT_EQ(mail.attachments.size(), 1u);
    const std::string file = name == "Ana Novak" ? "Ana-Novak.png" : "Fanči.png";
    EXPECT_EQ(mail.attachments[0].first, file);
    EXPECT_TRUE(mail.attachments[0].second == test::readFile(dir_ / "out" / file));
  }

  const test::RenderRun again = merge("--send --password-file " + path("password"));
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_EQ(messages().size(), 2u);  // the two refused rows were tried again, and refused again
  EXPECT_EQ(results()[0].status, "sent");
  EXPECT_EQ(results()[5].status, "sent");
}

// An account that cannot be used stops the run before any picture is made.
TEST_F(BatchMailTest, AnUnusableAccountStopsTheRunAtOnce) {
  fs::permissions(dir_ / "password", fs::perms::others_read, fs::perm_options::add);
  const test::RenderRun run = merge("--send --password-file " + path("password"));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("cannot send: the password file"));
  EXPECT_FALSE(fs::exists(dir_ / "out" / "Ana-Novak.png"));
}

}  // namespace
}  // namespace lumora
