// The password the window keeps in the desktop's keyring, found by
// lumora-render when no --password-file is given: a real keyring
// (gnome-keyring on a private D-Bus session), the password kept there by the
// window's own QtKeychain code (support/keyring_entry.cpp), and a real SMTP
// server on 127.0.0.1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "support/MailAccountTest.h"
#include "support/PrivateKeyring.h"
#include "support/ReadMail.h"

namespace lumora {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kAccount = "ana@localhost";  // the user and host of the test's mail settings

class KeyringTest : public test::MailAccountTest {
 protected:
  void SetUp() override {
    test::MailAccountTest::SetUp();
    if (IsSkipped()) return;
    if (const std::string missing = test::privateKeyringMissing(); !missing.empty()) GTEST_SKIP() << missing;
    keyring = std::make_unique<test::PrivateKeyring>(dir_ / "keyring");
    ASSERT_TRUE(keyring->ready()) << "the test keyring did not start";
    setForTheTest("DBUS_SESSION_BUS_ADDRESS", keyring->address());
    // No desktop named: QtKeychain then takes the Secret Service, as on GNOME.
    for (const char* desktop : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
      setForTheTest(desktop, std::nullopt);
  }
  void TearDown() override {
    keyring.reset();
    test::MailAccountTest::TearDown();
  }

  // Keeps the password in the keyring as the window ("window") or lumora-render ("render") does.
  bool keep(const char* by, const std::string& account, const std::string& password, const std::string& then = "") {
    test::writeFile(dir_ / "entry", password);
    return entry(std::string(by) + " keep " + account + then + " <" + path("entry")) == 0;
  }
  bool keepAsTheWindowDoes(const std::string& account, const std::string& password, const std::string& then = "") {
    return keep("window", account, password, then);
  }
  // The password kept for the account, read as the window or lumora-render reads it.
  std::optional<std::string> read(const char* by, const std::string& account, const std::string& then = "") {
    if (entry(std::string(by) + " read " + account + then + " >" + path("entry")) != 0) return std::nullopt;
    return test::readFile(dir_ / "entry");
  }

  // The window's events go on for 10 s from the start, past the keyring's
  // late answer; what the program said (how often a timer fired while the
  // keyring was asked, or how it crashed) is then in the file "said".
  std::string thenEventsGoOn() { return " 10000 2>" + path("said"); }
  std::string said() { return test::readFile(dir_ / "said"); }
  int ticksWhileAsked() {
    const std::string label = "timer ticks while the keyring was asked: ";
    const size_t at = said().find(label);
    return at == std::string::npos ? -1 : std::stoi(said().substr(at + label.size()));
  }

  test::RenderRun sendToBor() { return render("--friend Bor --own Ana --send-to bor@localhost --message Srečno"); }

  std::unique_ptr<test::PrivateKeyring> keyring;

 private:
  static int entry(const std::string& args) {
    const int status = std::system((std::string(LUMORA_KEYRING_ENTRY_BIN) + " " + args).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(KeyringTest, APasswordTheWindowKeptSendsFromTheCommandLine) {
  ASSERT_TRUE(keepAsTheWindowDoes(kAccount, "skrivnost"));
  const test::RenderRun run = sendToBor();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out + run.err, Not(HasSubstr("skrivnost")));

  const std::vector<nlohmann::json> taken = messages();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0]["rcpt_tos"], nlohmann::json::array({"bor@localhost"}));
  EXPECT_EQ(test::readMail(test::readFile(taken[0]["path"].get<std::string>())).body, "Srečno");
}

TEST_F(KeyringTest, TheMailMergeTakesThePasswordFromTheKeyringToo) {
  ASSERT_TRUE(keepAsTheWindowDoes(kAccount, "skrivnost"));
  test::writeFile(dir_ / "friends.csv", "name,email\nBor,bor@localhost\n");
  const test::RenderRun run = render("--list " + path("friends.csv") + " --own Ana --out-dir " + path("out") +
                                     " --quiet --message Srečno --send");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(messages().size(), 1u);
}

// A password the window kept for another account, or a wrong one, is no
// password for this account: nothing is sent, and the line says where the
// password may come from.
TEST_F(KeyringTest, OnlyThePasswordOfThisAccountIsTaken) {
  ASSERT_TRUE(keepAsTheWindowDoes("ana@smtp.example.org", "skrivnost"));
  const test::RenderRun missing = sendToBor();
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_THAT(missing.err, HasSubstr("keyring"));
  EXPECT_THAT(missing.err, HasSubstr("--password-file"));

  ASSERT_TRUE(keepAsTheWindowDoes(kAccount, "napacno"));
  const test::RenderRun wrong = sendToBor();
  EXPECT_NE(wrong.exitCode, 0);
  EXPECT_THAT(wrong.err, HasSubstr("refused the user name or password"));
  EXPECT_TRUE(messages().empty());
}

// The command line keeps a password where the window finds it, and the
// other way round: both name the entry alike, whatever the text.
TEST_F(KeyringTest, TheWindowAndTheCommandLineShareTheEntry) {
  const std::string password = "gêslo s ščž in presledki ";
  ASSERT_TRUE(keep("render", kAccount, password));
  EXPECT_EQ(read("window", kAccount), password);
  ASSERT_TRUE(keep("window", kAccount, password + "2"));
  EXPECT_EQ(read("render", kAccount), password + "2");
  EXPECT_EQ(read("render", "bor@localhost"), std::nullopt);
}

// A keyring that answers 8 s late, as one does while it asks its user to
// choose or type the keyring's password: the window waits for the answer with
// its events running (a timer of 100 ms goes on firing), and the answer
// reaches a job that is still there. The events go on after the answer, as
// the window's next prompt runs them: a job given up on would be answered
// after it is gone.
TEST_F(KeyringTest, TheWindowKeepsAPasswordInAKeyringThatAnswersLate) {
  keyring->answerLate(std::chrono::seconds(8));
  EXPECT_TRUE(keepAsTheWindowDoes(kAccount, "skrivnost", thenEventsGoOn())) << said();
  EXPECT_GE(ticksWhileAsked(), 40);
  EXPECT_EQ(read("render", kAccount), "skrivnost");
}

TEST_F(KeyringTest, TheWindowReadsAPasswordFromAKeyringThatAnswersLate) {
  ASSERT_TRUE(keepAsTheWindowDoes(kAccount, "skrivnost"));
  keyring->answerLate(std::chrono::seconds(8));
  EXPECT_EQ(read("window", kAccount, thenEventsGoOn()), "skrivnost") << said();
  EXPECT_GE(ticksWhileAsked(), 40);
}

}  // namespace
}  // namespace lumora
