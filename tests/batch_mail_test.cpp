// Mail merge: lumora-render --list ... --send mails each row's picture to its
// address through the account of the mail settings, against a real SMTP
// server on 127.0.0.1 that refuses one mailbox and drops the connection on
// another. Without --send it is a dry run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "batch/MailMerge.h"
#include "batch/Results.h"
#include "mail/Smtp.h"
#include "support/MailAccountTest.h"
#include "support/ReadMail.h"
#include "mail/MailFailures.h"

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
    // Addresses the send refuses, and the dry run too: a header in an encoded line break, two mailboxes.
    {"Gal", "gal@localhost=0D=0ABcc:eva@localhost",
     "cannot send: \"gal@localhost=0D=0ABcc:eva@localhost\" is not one valid e-mail address",
     "cannot send: \"gal@localhost=0D=0ABcc:eva@localhost\" is not one valid e-mail address"},
    {"Hana", "hana@localhost; eva@localhost", "cannot send: \"hana@localhost; eva@localhost\" is not one valid e-mail address",
     "cannot send: \"hana@localhost; eva@localhost\" is not one valid e-mail address"},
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

  std::vector<ResultRow> results() const { return parseResults(test::readFile(dir_ / "out" / "results.csv")).rows; }
};

TEST_F(BatchMailTest, ADryRunSaysWhatWouldBeSentAndSendsNothing) {
  const test::RenderRun run = merge("");
  EXPECT_EQ(run.exitCode, 1) << run.err;  // two addresses cannot be mailed
  const std::vector<ResultRow> rows = results();
  ASSERT_EQ(rows.size(), kRows.size());
  for (std::size_t k = 0; k < kRows.size(); ++k) EXPECT_EQ(statusText(rows[k].status), kRows[k].dryRun) << kRows[k].name;
  EXPECT_TRUE(messages().empty());
}

// Each mail carries its row's text and picture; a refused recipient and a
// dropped connection mark their rows and the rest go on, at the pace asked
// for; a second run mails only what was not taken.
TEST_F(BatchMailTest, EachRowIsMailedOnceAndFailuresAreItsOwn) {
  const auto start = std::chrono::steady_clock::now();
  const test::RenderRun run = merge("--send --per-minute 120 --retries 0 --password-file " + path("password"));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));  // 4 mails, half a second apart
  EXPECT_EQ(run.exitCode, 75) << run.err;  // the dropped connection may pass on a rerun
  const std::vector<ResultRow> rows = results();
  ASSERT_EQ(rows.size(), kRows.size());
  for (std::size_t k = 0; k < kRows.size(); ++k) EXPECT_THAT(statusText(rows[k].status), StartsWith(kRows[k].sent)) << kRows[k].name;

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
    // The row's picture, a PNG already, shown as it is, with the row's name in its alt text.
    EXPECT_TRUE(mail.attachments.empty());
    ASSERT_EQ(mail.shown.size(), 1u);
    const std::string file = name == "Ana Novak" ? "Ana-Novak.png" : "Fanči.png";
    EXPECT_TRUE(mail.shown[0].second == test::readFile(dir_ / "out" / file));
    EXPECT_THAT(mail.html, HasSubstr("alt=\"Novoletno voščilo za " + name + " od Bo\""));
  }

  const test::RenderRun again = merge("--send --retries 0 --password-file " + path("password"));
  EXPECT_EQ(again.exitCode, 75);
  EXPECT_EQ(messages().size(), 2u);  // the two refused rows were tried again, and refused again
  EXPECT_EQ(statusText(results()[0].status), "sent");
  EXPECT_EQ(statusText(results()[5].status), "sent");
}

// A list's columns fill the subject and the text; a cell that would put a
// line break into the subject leaves its row unmailed, and no header is
// added; a placeholder the list cannot fill stops the run before anything
// is made.
TEST_F(BatchMailTest, ColumnsFillTheWordsAndALineBreakInTheSubjectIsRefused) {
  test::writeFile(dir_ / "customers.csv",
                  "name,email,Company\n"
                  "Ana,ana@localhost,Podjetje d.o.o.\n"
                  "Fanči,fanci@localhost,\"Firma\r\nBcc: eva@localhost\"\n");
  const std::string list = "--list " + path("customers.csv") + " --own Bo --out-dir " + path("out") + " --quiet";
  test::writeFile(dir_ / "message.txt", "Spoštovani {name},\nza {column:company}: srečno!\n{own}\n");

  const test::RenderRun unknown = render(list + " --message-file " + path("message.txt") + " --subject '{column:Firm}'");
  EXPECT_EQ(unknown.exitCode, 2);  // the command line cannot be used with this list
  EXPECT_THAT(unknown.err, HasSubstr("the subject: the list has no column \"Firm\""));
  EXPECT_FALSE(fs::exists(dir_ / "out" / "Ana.png"));

  const test::RenderRun run = render(list + " --message-file " + path("message.txt") +
                                     " --subject 'Voščilo za {column:Company}' --send --password-file " + path("password"));
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const std::vector<ResultRow> rows = results();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(statusText(rows[0].status), "sent");
  EXPECT_EQ(statusText(rows[1].status), "cannot send: the subject holds a line break or another control character");
  const std::vector<nlohmann::json> taken = messages();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0]["rcpt_tos"], nlohmann::json::array({"ana@localhost"}));
  const test::ReadMail mail = test::readMail(test::readFile(taken[0]["path"].get<std::string>()));
  EXPECT_EQ(mail.subject, "Voščilo za Podjetje d.o.o.");
  EXPECT_EQ(mail.body, "Spoštovani Ana,\r\nza Podjetje d.o.o.: srečno!\r\nBo\r\n");
  EXPECT_FALSE(mail.hasBcc);
}

// An account that cannot be used stops the run before any picture is made.
TEST_F(BatchMailTest, AnUnusableAccountStopsTheRunAtOnce) {
  fs::permissions(dir_ / "password", fs::perms::others_read, fs::perm_options::add);
  const test::RenderRun run = merge("--send --password-file " + path("password"));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("cannot send: the password file"));
  EXPECT_FALSE(fs::exists(dir_ / "out" / "Ana-Novak.png"));
}

using test::eventually;
using test::exitCodeOf;
using test::startRender;

struct Friend {
  std::string name, address;
};

const std::vector<Friend> kTen = {
    {"Ana Novak", "ana@localhost"}, {"Bojan", "bojan@localhost"}, {"Cvetka", "cvetka@localhost"},
    {"Dušan", "dusan@localhost"},   {"Eva", "eva@localhost"},     {"Fanči", "fanci@localhost"},
    {"Gal", "gal@localhost"},       {"Hana", "hana@localhost"},   {"Igor", "igor@localhost"},
    {"Jana", "jana@localhost"},
};

// A list of ten friends, each with a mailbox of their own, mailed by runs
// that race, are killed, or find their results saved again by a spreadsheet:
// each mailbox gets its mail once.
class TenFriendsTest : public test::MailAccountTest {
 protected:
  void SetUp() override {
    test::MailAccountTest::SetUp();
    if (IsSkipped()) return;
    writeList(kTen);
    writePassword("skrivnost\n", fs::perms::owner_read | fs::perms::owner_write);
  }

  void writeList(const std::vector<Friend>& friends) {
    std::string csv = "name,email\n";
    for (const Friend& f : friends) csv += f.name + "," + f.address + "\n";
    test::writeFile(dir_ / "friends.csv", csv);
  }

  std::string sendArgs(const std::string& options = "") const {
    return "--list " + path("friends.csv") + " --own Bo --out-dir " + path("out") + " --jobs 2 --message Srečno --send" +
           " --password-file " + path("password") + " " + options;
  }
  test::RenderRun send(const std::string& options = "--quiet") { return render(sendArgs(options)); }

  // Every recipient the server took a mail for, in order.
  std::vector<std::string> recipients() const {
    std::vector<std::string> all;
    for (const nlohmann::json& m : messages())
      for (const auto& to : m["rcpt_tos"]) all.push_back(to.get<std::string>());
    return all;
  }

  static std::vector<std::string> addressesOf(const std::vector<Friend>& friends) {
    std::vector<std::string> addresses;
    for (const Friend& f : friends) addresses.push_back(f.address);
    return addresses;
  }

  // The mechanisms of every AUTH command, in order.
  std::vector<std::string> authMechanisms() const {
    std::vector<std::string> mechanisms;
    for (const nlohmann::json& e : server->events())
      if (e["event"] == "AUTH") mechanisms.push_back(e["mechanism"].get<std::string>());
    return mechanisms;
  }

  fs::path resultsFile() const { return dir_ / "out" / "results.csv"; }
  std::vector<ResultRow> results() const { return parseResults(test::readFile(resultsFile())).rows; }
};

using ::testing::UnorderedElementsAreArray;

TEST_F(TenFriendsTest, TwoRunsAtOnceInOneFolderMailEachFriendOnce) {
  const pid_t first = startRender(sendArgs("--quiet"), dir_ / "first.err");
  const pid_t second = startRender(sendArgs("--quiet"), dir_ / "second.err");
  const int firstExit = exitCodeOf(first), secondExit = exitCodeOf(second);
  EXPECT_EQ(std::min(firstExit, secondExit), 0);
  EXPECT_EQ(std::max(firstExit, secondExit), 75);  // a rerun once the other has ended may pass
  const std::string stopped = test::readFile(dir_ / (firstExit == 0 ? "second.err" : "first.err"));
  EXPECT_THAT(stopped, HasSubstr("another lumora-render is working in the folder " + path("out"))) << stopped;
  EXPECT_THAT(recipients(), UnorderedElementsAreArray(addressesOf(kTen)));
  for (const ResultRow& row : results()) EXPECT_EQ(statusText(row.status), "sent") << row.name;
}

// A spreadsheet that saves the results again with semicolons changes
// nothing; a results file that cannot be read stops the run before a mail.
TEST_F(TenFriendsTest, ResultsSavedAgainWithSemicolonsAreReadAndBrokenOnesRefused) {
  ASSERT_EQ(send().exitCode, 0);
  std::string resaved = test::readFile(resultsFile());
  std::replace(resaved.begin(), resaved.end(), ',', ';');  // no cell holds a comma
  test::writeFile(resultsFile(), resaved);

  const test::RenderRun again = send();
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_THAT(recipients(), UnorderedElementsAreArray(addressesOf(kTen)));
  for (const ResultRow& row : results()) EXPECT_EQ(statusText(row.status), "sent") << row.name;

  std::string broken = test::readFile(resultsFile());
  broken.insert(broken.find("Eva"), "\"");  // a quote that never closes: Eva and the rest cannot be read
  test::writeFile(resultsFile(), broken);
  const test::RenderRun refused = send();
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_THAT(refused.err, HasSubstr("the results cannot be read (" + resultsFile().string() + ": line 6 has a quote"));
  EXPECT_EQ(recipients().size(), kTen.size());
  EXPECT_EQ(test::readFile(resultsFile()), broken);
}

// "Sent" belongs to the mailbox: another Ana Novak listed first takes the
// first Ana's file name, and each of them is mailed once.
TEST_F(TenFriendsTest, SentBelongsToTheAddressWhateverRowOrFileItCameFrom) {
  ASSERT_EQ(send().exitCode, 0);
  std::vector<Friend> edited = kTen;
  edited.insert(edited.begin(), {"Ana Novak", "ana.druga@localhost"});
  writeList(edited);

  const test::RenderRun again = send();
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_THAT(recipients(), UnorderedElementsAreArray(addressesOf(edited)));
  const std::vector<ResultRow> rows = results();
  ASSERT_EQ(rows.size(), edited.size());
  EXPECT_EQ(rows[0].file, "Ana-Novak.png");
  EXPECT_EQ(rows[1].file, "Ana-Novak-2.png");
  for (const ResultRow& row : rows) EXPECT_EQ(statusText(row.status), "sent") << row.row;
}

// Killed after the server took row 4's mail and before its answer: the
// results say "sending" with the mail's Message-ID, and the next run leaves
// the row alone until told to mail it again, as the same mail.
TEST_F(TenFriendsTest, AMailTheServerMayHaveTakenIsNotSentAgainUnlessAsked) {
  std::vector<Friend> friends = kTen;
  friends[3].address = "zastoj@localhost";  // the server takes the first mail to it and never answers
  writeList(friends);
  const pid_t run = startRender(sendArgs("--quiet"), dir_ / "killed.err");
  ASSERT_TRUE(eventually([&] { return recipients().size() == 4; })) << test::readFile(dir_ / "killed.err");
  ::kill(run, SIGKILL);
  exitCodeOf(run);

  std::vector<ResultRow> rows = results();
  ASSERT_EQ(rows.size(), friends.size());
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(statusText(rows[k].status), "sent");
  ASSERT_THAT(statusText(rows[3].status), StartsWith("sending: <"));
  const std::string messageId = statusText(rows[3].status).substr(std::string("sending: ").size());
  EXPECT_THAT(messageId, ::testing::EndsWith("@example.si>"));  // the sender's domain
  const std::string taken = test::readFile(messages()[3]["path"].get<std::string>());
  EXPECT_NE(taken.find("\r\nMessage-Id: " + messageId + "\r\n"), std::string::npos) << "no Message-Id " << messageId;

  const test::RenderRun again = send("");
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_THAT(again.err, HasSubstr("possibly sent by an earlier run that ended before the server's answer (rows 4; "
                                   "--resend-uncertain mails them again)"));
  EXPECT_THAT(recipients(), UnorderedElementsAreArray(addressesOf(friends)));
  EXPECT_EQ(statusText(results()[3].status), statusText(rows[3].status));

  const test::RenderRun resent = send("--quiet --resend-uncertain");
  EXPECT_EQ(resent.exitCode, 0) << resent.err;
  ASSERT_EQ(recipients().size(), friends.size() + 1);
  EXPECT_EQ(recipients().back(), "zastoj@localhost");
  EXPECT_EQ(statusText(results()[3].status), "sent");
  const std::string resentMail = test::readFile(messages().back()["path"].get<std::string>());
  EXPECT_NE(resentMail.find("\r\nMessage-Id: " + messageId + "\r\n"), std::string::npos);  // the same mail again
}

// A name that starts with an apostrophe and a formula's sign reads back as
// it was written: its picture is complete and its mail sent.
TEST_F(TenFriendsTest, NamesThatStartWithAnApostropheComeBackAsTheyWere) {
  std::vector<Friend> friends = kTen;
  friends[0].name = "'=Ana";
  friends[1].name = "'+Bojan";
  friends[2].name = "'-Cvetka";
  friends[3].name = "'@Dušan";
  friends[4].name = "''Eva";
  writeList(friends);
  ASSERT_EQ(send().exitCode, 0);
  const std::vector<ResultRow> rows = results();
  ASSERT_EQ(rows.size(), friends.size());
  for (std::size_t k = 0; k < friends.size(); ++k) EXPECT_EQ(rows[k].name, friends[k].name);

  const test::RenderRun again = send("");
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_THAT(again.err, HasSubstr("10 rows: 0 done, 10 skipped, 0 failed; 10 sent"));
  EXPECT_EQ(recipients().size(), friends.size());
}

// A refused password ends the mailing at the first row: one login, not one
// a row, and the rest wait for the next run.
TEST_F(TenFriendsTest, ARefusedPasswordStopsTheMailingAtOnce) {
  writePassword("napačno\n", fs::perms::owner_read | fs::perms::owner_write);
  const test::RenderRun refused = send();
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_THAT(refused.err, HasSubstr("the mailing stopped: the mail server refused the user name or password"));
  // One login: each mechanism tried once, not once a row.
  const std::vector<std::string> mechanisms = authMechanisms();
  EXPECT_FALSE(mechanisms.empty());
  EXPECT_EQ(std::set<std::string>(mechanisms.begin(), mechanisms.end()).size(), mechanisms.size()) << mechanisms.size();
  EXPECT_TRUE(messages().empty());
  const std::vector<ResultRow> rows = results();
  ASSERT_EQ(rows.size(), kTen.size());
  EXPECT_THAT(statusText(rows[0].status), StartsWith("send failed: the mail server refused the user name or password"));
  for (std::size_t k = 1; k < rows.size(); ++k) EXPECT_EQ(statusText(rows[k].status), "not sent yet") << rows[k].name;

  writePassword("skrivnost\n", fs::perms::owner_read | fs::perms::owner_write);
  const test::RenderRun again = send();
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_THAT(recipients(), UnorderedElementsAreArray(addressesOf(kTen)));
}

// SIGTERM during a send to a server that never answers ends the send, not
// the minute the server is given.
TEST_F(TenFriendsTest, SigtermEndsASendUnderWay) {
  std::ofstream(dir_ / "config/lumora/lumora.ini")
      << "[mail]\nroute=smtp\nhost=localhost\nport=" << server->port("silent")
      << "\nsecurity=starttls\nuser=ana\nfrom=Ana Novak <ana@example.si>\ncafile=" << server->caFile() << "\n";
  const pid_t run = startRender(sendArgs("--quiet"), dir_ / "stopped.err");
  ASSERT_TRUE(eventually([&] { return test::readFile(resultsFile()).find("sending: <") != std::string::npos; }));
  const auto signalled = std::chrono::steady_clock::now();
  ::kill(run, SIGTERM);
  EXPECT_EQ(exitCodeOf(run), 75);  // a rerun may finish it
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(20));
  const std::vector<ResultRow> rows = results();
  ASSERT_EQ(rows.size(), kTen.size());
  EXPECT_THAT(statusText(rows[0].status), StartsWith("send failed: sending was cancelled"));
  for (std::size_t k = 1; k < rows.size(); ++k) EXPECT_EQ(statusText(rows[k].status), "not sent yet") << rows[k].name;
}

// A server that stops answering costs two time-outs, not one for each row
// nor four for one row's tries.
TEST_F(TenFriendsTest, TwoTimeOutsInARowStopTheMailing) {
  SmtpAccount account;
  account.host = "localhost";
  account.port = server->port("silent");
  account.user = "ana";
  account.password = "skrivnost";
  account.caFile = server->caFile();
  const MailAccount mailAccount{std::make_shared<SmtpRoute>(account, SendLimits{.timeout = std::chrono::seconds(1)}),
                                "Ana Novak <ana@example.si>"};
  const std::string timedOut = "send failed: the mail system did not answer within 1 s";
  const struct {
    int retries;
    std::vector<std::string> statuses;
  } cases[] = {
      {0, {timedOut, timedOut, "not sent yet", "not sent yet"}},
      {3, {timedOut, "not sent yet", "not sent yet", "not sent yet"}},  // the row's two tries
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.retries);
    std::vector<ResultRow> rows;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::string file = "friend-" + std::to_string(k) + ".png";
      test::writeFile(dir_ / file, std::string("\x89PNG\r\n\x1a\n not really a picture", 29));  // shown as it is
      rows.push_back({k + 1, kTen[k].name, kTen[k].address, "1", file, RowState::Done});
    }
    MailMergeOptions options;
    options.send = true;
    options.message = "Srečno";
    options.retry = {c.retries, std::chrono::milliseconds(0)};
    const MergeWords words{"voscilo", "Srečno", nullptr};
    const std::string own = "Bo", folder = dir_.string();
    const EarlierMail none;
    const OtherShardsMail noShards;
    const volatile std::sig_atomic_t stop = 0;
    const MailingOutcome outcome =
        mailPictures(rows, {options, own, folder, mailAccount, none, noShards, stop, words, nullptr}, [] {});
    EXPECT_EQ(outcome.stoppedBy.failure, MailFailure::MailTimedOut);
    EXPECT_TRUE(outcome.mayPassLater);  // a rerun may find the server awake
    for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(statusText(rows[k].status), c.statuses[k]) << k;
  }
}

// The server's refusals and lost connections, one mailbox each: what the
// server saw of it (refusals, connections lost in the middle of DATA,
// messages taken) and what the results say.
class MailRetryTest : public TenFriendsTest {
 protected:
  // When the server saw each try for the address, in seconds.
  std::vector<double> triesSeen(const std::string& address) const {
    std::vector<double> tries;
    for (const nlohmann::json& e : server->events()) {
      const bool refused = e["event"] == "refused" && e["rcpt"] == address;
      const bool reached = (e["event"] == "message" || e["event"] == "dropped") && e.contains("rcpt_tos") &&
                           e["rcpt_tos"] == nlohmann::json::array({address});
      if (refused || reached) tries.push_back(e["at"].get<double>());
    }
    return tries;
  }
};

TEST_F(MailRetryTest, ATemporaryRefusalIsTriedAgainAndAPermanentOneIsNot) {
  const struct {
    const char* what;
    std::string address, options;
    std::string status;  // its start
    std::vector<double> waits;  // the least time from each try the server saw to the next, in seconds
    std::size_t taken;
    int exitCode;
  } cases[] = {
      {"451 twice, then taken", "dvakrat@localhost", "--retry-wait 0.2", "sent", {0.2, 0.4}, 1, 0},
      // Tries start half a second apart; the server sees them a little more or less apart, as they take to connect.
      {"the same, paced by --per-minute", "dvakrat@example.net", "--retry-wait 0 --per-minute 120", "sent", {0.4, 0.4}, 1, 0},
      {"550", "nikogar@localhost", "--retry-wait 0.2",
       "send failed: the mail server refused the recipient (nikogar@localhost: 550 ", {}, 0, 1},
      {"the connection lost in the middle of DATA", "prekinjen@localhost", "--retry-wait 0.2", "sent", {0.2}, 1, 0},
      {"the same without retries", "prekinjen@example.org", "--retries 0", "send failed: the connection to the mail server was lost", {}, 0, 75},
      {"451 without retries", "dvakrat@example.org", "--retries 0",
       "send failed: the mail server refused the recipient (dvakrat@example.org: 451 ", {}, 0, 75},  // a rerun may send it
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const auto& c = cases[k];
    SCOPED_TRACE(c.what);
    writeList({{"Ana", c.address}});
    const std::string out = path("out-" + std::to_string(k));
    const test::RenderRun run = render("--list " + path("friends.csv") + " --own Bo --out-dir " + out +
                                       " --message Srečno --send --password-file " + path("password") + " " + c.options);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    const std::vector<ResultRow> rows = parseResults(test::readFile(fs::path(out) / "results.csv")).rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_THAT(statusText(rows[0].status), StartsWith(c.status));
    const std::vector<std::string> taken = recipients();
    EXPECT_EQ(std::count(taken.begin(), taken.end(), c.address), static_cast<std::ptrdiff_t>(c.taken));

    const std::vector<double> tries = triesSeen(c.address);
    ASSERT_EQ(tries.size(), c.waits.size() + 1);
    for (std::size_t next = 1; next < tries.size(); ++next) {
      EXPECT_GE(tries[next] - tries[next - 1], c.waits[next - 1]) << next;
      EXPECT_THAT(run.err, HasSubstr("; trying again in 0:0"));  // a line for each wait
      EXPECT_THAT(run.err, HasSubstr(" (try " + std::to_string(next + 1) + " of 4)\n"));
    }
    EXPECT_THAT(run.err, HasSubstr(c.taken == 1 ? "lumora-render: 1 sent, 0 to go\n" : "lumora-render: 0 sent, 1 failed, 0 to go\n"));
  }
}

// A try whose connection was lost in the middle of DATA goes again as the
// same mail: one Message-ID, so that a server that kept the first sees a
// copy, not another mail.
TEST_F(MailRetryTest, ATryAgainCarriesTheSameMessageId) {
  writeList({{"Ana", "prekinjen@localhost"}});
  ASSERT_EQ(send("--quiet --retry-wait 0").exitCode, 0);
  std::string droppedId;
  for (const nlohmann::json& e : server->events())
    if (e["event"] == "dropped") droppedId = e["message_id"].get<std::string>();
  ASSERT_THAT(droppedId, StartsWith("<"));
  const std::string taken = test::readFile(messages().at(0)["path"].get<std::string>());
  EXPECT_NE(taken.find("\r\nMessage-Id: " + droppedId + "\r\n"), std::string::npos) << droppedId;
}

// SIGTERM while a row waits to be tried again ends the run at once; the
// row says what is known of its mail: "not sent yet" after a refusal,
// "sending" with its Message-ID when the server may have taken it; the rows
// after it are "not sent yet".
TEST_F(MailRetryTest, ASignalDuringTheWaitEndsTheRunAndKeepsWhatIsKnown) {
  const struct {
    std::string address;
    std::string status;  // its start
  } cases[] = {
      {"zaseden@localhost", "not sent yet"},
      {"padec@localhost", "sending: <"},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const auto& c = cases[k];
    SCOPED_TRACE(c.address);
    writeList({{"Ana", "ana@localhost"}, {"Bojan", c.address}, {"Cvetka", "cvetka@localhost"}});
    const fs::path out = dir_ / ("out-" + std::to_string(k)), log = dir_ / ("waiting-" + std::to_string(k) + ".err");
    const pid_t run = startRender("--list " + path("friends.csv") + " --own Bo --out-dir " + out.string() +
                                      " --message Srečno --send --retry-wait 60 --password-file " + path("password"),
                                  log);
    ASSERT_TRUE(eventually([&] { return test::readFile(log).find("trying again in 1:00") != std::string::npos; }))
        << test::readFile(log);
    const auto signalled = std::chrono::steady_clock::now();
    ::kill(run, SIGTERM);
    EXPECT_EQ(exitCodeOf(run), 75);
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(5));
    const std::vector<ResultRow> rows = parseResults(test::readFile(out / "results.csv")).rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(statusText(rows[0].status), "sent");
    EXPECT_THAT(statusText(rows[1].status), StartsWith(c.status));
    EXPECT_EQ(statusText(rows[2].status), "not sent yet");
  }
}

// A server still out of reach at a row's last try is out of reach for the
// next rows too: the mailing stops, and a rerun may finish it.
TEST_F(MailRetryTest, AServerOutOfReachAtARowsLastTryStopsTheMailing) {
  std::ofstream(dir_ / "config/lumora/lumora.ini")
      << "[mail]\nroute=smtp\nhost=127.0.0.1\nport=" << server->port("closed")
      << "\nsecurity=starttls\nuser=ana\nfrom=Ana Novak <ana@example.si>\ncafile=" << server->caFile() << "\n";
  writeList({{"Ana", "ana@localhost"}, {"Bojan", "bojan@localhost"}, {"Cvetka", "cvetka@localhost"}});
  const test::RenderRun run = send("--retry-wait 0.1");
  EXPECT_EQ(run.exitCode, 75);
  EXPECT_THAT(run.err, HasSubstr("(try 4 of 4)\nlumora-render: 0 sent, 1 failed, 2 to go\n"));
  EXPECT_THAT(run.err, HasSubstr("the mailing stopped: the mail server cannot be reached"));
  const std::vector<ResultRow> rows = results();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_THAT(statusText(rows[0].status), StartsWith("send failed: the mail server cannot be reached"));
  EXPECT_EQ(statusText(rows[1].status), "not sent yet");
  EXPECT_EQ(statusText(rows[2].status), "not sent yet");
}

// A run that does not mail keeps what the results say of each mail, so
// that the next run that does never mails a friend twice.
TEST_F(MailRetryTest, ARunWithoutMailKeepsWhatWasMailed) {
  writeList({{"Ana", "ana@localhost"}, {"Bojan", "zaseden@localhost"}});
  ASSERT_EQ(send("--quiet --retries 0").exitCode, 75);
  const test::RenderRun pictures =
      render("--list " + path("friends.csv") + " --own Bo --out-dir " + path("out") + " --quiet");
  EXPECT_EQ(pictures.exitCode, 0) << pictures.err;
  std::vector<ResultRow> rows = results();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(statusText(rows[0].status), "sent");
  EXPECT_THAT(statusText(rows[1].status), StartsWith("send failed: the mail server refused the recipient"));

  writeList({{"Ana", "ana@localhost"}, {"Bojan", "bojan@localhost"}});
  EXPECT_EQ(send("--quiet --retries 0").exitCode, 0);
  EXPECT_THAT(recipients(), ::testing::ElementsAre("ana@localhost", "bojan@localhost"));
}

}  // namespace
}  // namespace lumora
