// lumora-render --send-to: the greeting mailed with the account of the mail
// settings to a real SMTP server on 127.0.0.1, the password from a file that
// only its owner may read, else from the keyring (keyring_test.cpp); exit 0
// only when the server took the message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <vector>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>

#include "support/Files.h"
#include "support/MailParts.h"
#include "support/MailPicture.h"
#include "support/ReadMail.h"
#include "support/MailAccountTest.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

class RenderSendTest : public test::MailAccountTest {
 protected:
  // lumora-render started with the arguments, its errors in the folder's "stderr".
  pid_t startRender(const std::vector<std::string>& arguments) {
    const std::string errors = path("stderr");
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int errFile = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(errFile, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(LUMORA_RENDER_BIN)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(LUMORA_RENDER_BIN, argv.data());
    ::_exit(127);
  }

  size_t silentConnections() const {
    const std::vector<nlohmann::json> events = server->events();
    return std::count_if(events.begin(), events.end(), [](auto& e) { return e["event"] == "connection"; });
  }

  test::RenderRun send(const std::string& args, const std::string& to = "bor@localhost") {
    return render("--friend Bor --own Ana --send-to " + test::shellQuoted(to) + " --message " + test::shellQuoted("Srečno, Bor!") +
                  " --password-file " + test::shellQuoted(path("password")) + " " + args);
  }
};

TEST_F(RenderSendTest, SendsWithTheAccountOfTheSettings) {
  writePassword("skrivnost\n", fs::perms::owner_read | fs::perms::owner_write);  // one trailing newline is not part of it
  const test::RenderRun run = send("--out " + test::shellQuoted(path("greeting.bmp")));
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::vector<nlohmann::json> taken = messages();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0]["rcpt_tos"], nlohmann::json::array({"bor@localhost"}));
  const test::ReadMail mail = test::readMail(test::readFile(taken[0]["path"].get<std::string>()));
  EXPECT_EQ(mail.from, "Ana Novak <ana@example.si>");
  EXPECT_EQ(mail.subject, "voscilo");
  EXPECT_EQ(mail.body, "Srečno, Bor!");
  EXPECT_TRUE(mail.attachments.empty());
  ASSERT_EQ(mail.shown.size(), 1u);
  EXPECT_TRUE(test::decodedPicture(mail.shown[0].second) == test::decodedPicture(test::readFile(path("greeting.bmp"))));
}

// The greeting as the friend's mail program opens it (Python's email module):
// the text, and the HTML text that shows the picture, a PNG of the greeting's
// own pixels, well under the size of its bitmap.
TEST_F(RenderSendTest, TheFriendSeesTheGreetingInTheMail) {
  writePassword("skrivnost", fs::perms::owner_read);
  ASSERT_EQ(render("--friend Ana --own Bo --out " + test::shellQuoted(path("greeting.bmp"))).exitCode, 0);
  const test::RenderRun run = render("--friend Ana --own Bo --send-to ana@localhost --password-file " +
                                     test::shellQuoted(path("password")));
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::vector<nlohmann::json> taken = messages();
  ASSERT_EQ(taken.size(), 1u);
  const fs::path delivered = taken[0]["path"].get<std::string>();
  const nlohmann::json mail = test::mailParts(delivered, dir_ / "parts");
  ASSERT_FALSE(mail.is_null());
  EXPECT_EQ(mail["structure"], "multipart/alternative(text/plain,multipart/related(text/html,image/png))");
  EXPECT_EQ(mail["parts"][0]["text"], "Srečno novo leto!");
  const std::string html = mail["parts"][1]["text"];
  const std::string id = mail["parts"][2]["content_id"];
  EXPECT_THAT(html, HasSubstr("src=\"cid:" + id.substr(1, id.size() - 2) + "\" alt=\"Novoletno voščilo za Ana od Bo\""));
  EXPECT_THAT(html, HasSubstr("<p>Srečno novo leto!</p>"));
  const std::string png = test::readFile(mail["parts"][2]["file"].get<std::string>());
  EXPECT_TRUE(test::decodedPicture(png) == test::decodedPicture(test::readFile(path("greeting.bmp"))));
  EXPECT_THAT(mail["message_id"].get<std::string>(), MatchesRegex("<[0-9a-f]{32}@example\\.si>"));
  EXPECT_FALSE(mail["date"].get<std::string>().empty());
  EXPECT_LT(fs::file_size(delivered), 700u * 1024) << "the bitmap alone is " << fs::file_size(path("greeting.bmp"));
}

// With [mail] picture=bitmap the saved file is attached as the window names
// it, the --out file or, without one, the same picture as a bitmap.
TEST_F(RenderSendTest, WithoutOutTheSamePictureGoesAsABitmap) {
  writePassword("skrivnost", fs::perms::owner_read);
  std::ofstream(dir_ / "config/lumora/lumora.ini", std::ios::app) << "picture=bitmap\n";
  const test::RenderRun run = send("--out " + test::shellQuoted(path("greeting.png")));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const test::RenderRun bare = send("");
  ASSERT_EQ(bare.exitCode, 0) << bare.err;

  const std::vector<nlohmann::json> taken = messages();
  ASSERT_EQ(taken.size(), 2u);
  const test::ReadMail png = test::readMail(test::readFile(taken[0]["path"].get<std::string>()));
  const test::ReadMail bmp = test::readMail(test::readFile(taken[1]["path"].get<std::string>()));
  ASSERT_EQ(png.attachments.size(), 1u);
  ASSERT_EQ(bmp.attachments.size(), 1u);
  EXPECT_THAT(png.attachments[0].first, MatchesRegex("GR-[0-9]{14}\\.png"));
  EXPECT_TRUE(png.attachments[0].second == test::readFile(path("greeting.png")));
  EXPECT_THAT(bmp.attachments[0].first, MatchesRegex("GR-[0-9]{14}\\.bmp"));
  ASSERT_EQ(render("--friend Bor --own Ana --out " + test::shellQuoted(path("greeting.bmp"))).exitCode, 0);
  EXPECT_TRUE(bmp.attachments[0].second == test::readFile(path("greeting.bmp")));
}

// Without --message the mail still wishes a happy New Year, in the mail's
// language; an empty --message is the sender's choice.
TEST_F(RenderSendTest, WithoutAMessageTheMailSaysTheDefaultOne) {
  writePassword("skrivnost", fs::perms::owner_read);
  const std::string base = "--friend Bor --own Ana --send-to bor@localhost --password-file " + test::shellQuoted(path("password"));
  ASSERT_EQ(render(base).exitCode, 0);
  ASSERT_EQ(render(base + " --message ''").exitCode, 0);

  const std::vector<nlohmann::json> taken = messages();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(test::readMail(test::readFile(taken[0]["path"].get<std::string>())).body, "Srečno novo leto!");
  EXPECT_EQ(test::readMail(test::readFile(taken[1]["path"].get<std::string>())).body, "");
}

// The subject and the text are the sender's: given on the command line or in
// the mail settings, {name} and {own} filled in, several lines kept; without
// them, the defaults of the mail's language.
TEST_F(RenderSendTest, SubjectAndMessageAreTheSendersOwnOrTheMailLanguages) {
  writePassword("skrivnost", fs::perms::owner_read);
  test::writeFile(dir_ / "message.txt", "Draga {name},\r\nsrečno!\r\n\r\n{own}\n");
  const std::string base = "--friend Bor --own Ana --send-to bor@localhost --password-file " + test::shellQuoted(path("password"));
  const std::string settings = test::readFile(dir_ / "config/lumora/lumora.ini");
  const struct {
    const char* what;
    std::string options;
    const char* settingsAdded;
    const char* subject;
    const char* body;
  } cases[] = {
      {"given", "--subject 'Voščilo za {name} od {own}' --message-file " + test::shellQuoted(path("message.txt")), "",
       "Voščilo za Bor od Ana", "Draga Bor,\r\nsrečno!\r\n\r\nAna\r\n"},
      {"English", "", "language=en\n", "New Year greeting", "Happy New Year!"},
      {"the greeting line's language", "--greeting-lang en", "", "New Year greeting", "Happy New Year!"},
      {"the settings' over the line's", "--greeting-lang en", "language=sl\n", "voscilo", "Srečno novo leto!"},
      {"the settings' subject", "--message '{name}!'", "language=en\nsubject=Greetings to {name}\n", "Greetings to Bor", "Bor!"},
      {"given over the settings'", "--subject Hej", "subject=Greetings to {name}\n", "Hej", "Srečno novo leto!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::writeFile(dir_ / "config/lumora/lumora.ini", settings + c.settingsAdded);
    const std::size_t before = messages().size();
    const test::RenderRun run = render(base + " " + c.options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(messages().size(), before + 1);
    const test::ReadMail mail = test::readMail(test::readFile(messages().back()["path"].get<std::string>()));
    EXPECT_EQ(mail.subject, c.subject);
    EXPECT_EQ(mail.body, c.body);
  }
}

// A subject that would add a header, or a placeholder nobody can fill, is
// refused before anything is mailed, naming what is wrong.
TEST_F(RenderSendTest, WordsThatCannotBeSentAreRefusedAndNothingIsMailed) {
  writePassword("skrivnost", fs::perms::owner_read);
  const std::string base = "--friend Bor --own Ana --send-to bor@localhost --password-file " + test::shellQuoted(path("password"));
  test::writeFile(dir_ / "latin2.txt", "Sre\xE8no!\n");
  const struct {
    std::string options;
    int exitCode;
    const char* said;
  } cases[] = {
      // The shell's printf makes the line breaks.
      {"--subject \"$(printf 'voscilo\\r\\nBcc: eva@localhost')\"", 2, "--subject: the subject holds a line break"},
      {"--subject \"$(printf 'voscilo\\nBcc: eva@localhost')\"", 2, "--subject: the subject holds a line break"},
      {"--message 'Srečno, {nmae}!'", 2, "unknown placeholder {nmae}"},
      {"--subject '{column:Company}'", 2, "{column:Company} is for a list's mail merge only"},
      {"--message x --message-file " + test::shellQuoted(path("latin2.txt")), 2, "excludes"},
      {"--message-file " + test::shellQuoted(path("latin2.txt")), 1, "is not UTF-8"},
      {"--message-file " + test::shellQuoted(dir_.string()), 1, "cannot read the message file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const test::RenderRun run = render(base + " " + c.options);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_THAT(run.err, HasSubstr(c.said));
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  EXPECT_TRUE(messages().empty());
}

// Routes the command line cannot take: the window's mail program, none chosen,
// and a password that would travel unencrypted.
TEST_F(RenderSendTest, SettingsWithoutARouteForTheCommandLineAreNamed) {
  writePassword("skrivnost", fs::perms::owner_read);
  const struct {
    const char* settings;
    const char* said;
  } cases[] = {
      {"[mail]\nroute=program\n", "the desktop's mail program is for the window only"},
      {"[mail]\nhost=localhost\n", "sending mail is not set up"},
      {"[mail]\nroute=smtp\nhost=localhost\nsecurity=none\nuser=ana\n", "unencrypted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    test::writeFile(dir_ / "config/lumora/lumora.ini", c.settings);
    const test::RenderRun run = send("");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_THAT(run.err, HasSubstr(c.said));
  }
  EXPECT_TRUE(messages().empty());
}

TEST_F(RenderSendTest, FailuresGiveOneLineAndNoMail) {
  const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  struct Case {
    const char* what;
    std::string password;
    fs::perms mode;
    std::string to;
    const char* said;
  } cases[] = {
      {"password file readable by others", "skrivnost", ownerOnly | fs::perms::group_read | fs::perms::others_read, "bor@localhost",
       "readable by others"},
      {"wrong password", "napacno", ownerOnly, "bor@localhost", "refused the user name or password"},
      {"recipient refused", "skrivnost", ownerOnly, "nikogar@localhost", "refused the recipient"},
      {"address with an encoded word", "skrivnost", ownerOnly, "=?utf-8?q?nobody?=@localhost", "=?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writePassword(c.password, c.mode);
    const test::RenderRun run = send("", c.to);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_THAT(run.err, ::testing::StartsWith("lumora-render: not sent: "));
    EXPECT_THAT(run.err, HasSubstr(c.said));
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  EXPECT_TRUE(messages().empty());
}

// A lumora-render whose mail module is not where the installation puts it
// says so and sends nothing.
TEST_F(RenderSendTest, WithoutItsMailModuleNothingIsSent) {
  writePassword("skrivnost", fs::perms::owner_read);
  const fs::path moved = dir_ / "bin" / "lumora-render";
  fs::create_directories(moved.parent_path());
  fs::copy_file(LUMORA_RENDER_BIN, moved);
  // The faces beside it, as installed, but no mail module.
  const fs::path faces = "share/lumora/fonts";
  fs::create_directories(dir_ / faces);
  fs::copy(fs::path(LUMORA_RENDER_BIN).parent_path().parent_path() / faces, dir_ / faces);
  const test::RenderRun run = test::runRender("--friend Bor --own Ana --send-to bor@localhost --password-file " +
                                                  test::shellQuoted(path("password")),
                                              dir_, moved);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, ::testing::StartsWith("lumora-render: not sent: sending mail is not installed properly ("));
  EXPECT_THAT(run.err, HasSubstr("lumora-mail-stack.so"));
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_TRUE(messages().empty());
}

// Without --password-file the password comes from the keyring; where none
// answers (no session bus, or one that never speaks), the command says so in
// one line within the keyring's few seconds, instead of hanging.
TEST_F(RenderSendTest, WithoutAPasswordFileOrAKeyringThePasswordIsMissing) {
  const fs::path silent = dir_ / "silent-bus";
  const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  silent.string().copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listening, 4), 0);  // takes connections, never answers

  for (const fs::path& bus : {dir_ / "no-bus", silent}) {
    SCOPED_TRACE(bus.string());
    setForTheTest("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + bus.string());
    const auto start = std::chrono::steady_clock::now();
    const test::RenderRun run = render("--friend Bor --own Ana --send-to bor@localhost");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, ::testing::StartsWith("lumora-render: not sent: no password for the mail account"));
    EXPECT_THAT(run.err, HasSubstr("keyring"));
    EXPECT_THAT(run.err, HasSubstr("--password-file"));
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  ::close(listening);
  EXPECT_TRUE(messages().empty());
}

// Settings that name a port no server can have say which, and a byte order
// mark before the first line changes nothing.
TEST_F(RenderSendTest, SettingsAreReadAsWrittenAndABadPortIsNamed) {
  writePassword("skrivnost", fs::perms::owner_read);
  const std::string account = "route=smtp\nhost=localhost\nsecurity=starttls\nuser=ana\nfrom=Ana <ana@example.si>\ncafile=" +
                              server->caFile() + "\n";
  for (const char* port : {"0", "99999", "-1", "abc", ""}) {
    SCOPED_TRACE(port);
    test::writeFile(dir_ / "config/lumora/lumora.ini", "[mail]\n" + account + "port=" + port + "\n");
    const test::RenderRun run = send("");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr(std::string("the port in the mail settings (\"") + port +
                                   "\") is not a number from 1 to 65535"));
  }
  EXPECT_TRUE(messages().empty());

  const std::string port = "port=" + std::to_string(server->port("starttls")) + "\n";
  test::writeFile(dir_ / "config/lumora/lumora.ini", "\xEF\xBB\xBF[mail]\n" + account + port);
  const test::RenderRun run = send("");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(messages().size(), 1u);
}

// SIGTERM while the server keeps silent ends lumora-render within moments,
// for one greeting (which then leaves no temporary copy of its picture) and
// for a mail merge: the send under way is cancelled, not waited out.
TEST_F(RenderSendTest, SigtermEndsASendToASilentServerAtOnce) {
  writePassword("skrivnost", fs::perms::owner_read);
  test::writeFile(dir_ / "config/lumora/lumora.ini",
                  "[mail]\nroute=smtp\nhost=localhost\nport=" + std::to_string(server->port("silent")) +
                      "\nsecurity=starttls\nuser=ana\nfrom=Ana <ana@example.si>\n");
  test::writeFile(dir_ / "friends.csv", "name,email\nBor,bor@localhost\nCvetka,cvetka@localhost\n");
  fs::create_directories(dir_ / "tmp");
  setForTheTest("TMPDIR", (dir_ / "tmp").string());
  const std::string password = path("password"), list = path("friends.csv"), out = path("out");
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    const char* said;
  } cases[] = {
      {"--send-to", {"--friend", "Bor", "--own", "Ana", "--send-to", "bor@localhost", "--password-file", password},
       "lumora-render: not sent: sending was cancelled\n"},
      {"a mail merge", {"--list", list, "--own", "Ana", "--out-dir", out, "--message", "Srečno, {name}!", "--send",
                        "--password-file", password, "--quiet"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t connections = silentConnections();
    const pid_t pid = startRender(c.arguments);
    ASSERT_GT(pid, 0);
    for (int waited = 0; silentConnections() == connections && waited < 30000; waited += 10) ::usleep(10000);
    ASSERT_GT(silentConnections(), connections) << "lumora-render never reached the server";
    ::usleep(300000);  // well into the wait for a greeting

    const auto signalled = std::chrono::steady_clock::now();
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(5));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 75);  // a rerun may send it
    EXPECT_EQ(test::readFile(dir_ / "stderr"), c.said);
  }
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
  EXPECT_TRUE(messages().empty());
}

}  // namespace
}  // namespace lumora
