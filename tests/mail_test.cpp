// The send command: its calls to the mail program, the checks that keep a bad
// address or text from being sent, sendMail over the machine's mail system,
// and (where a local mail system runs) delivery into a real mailbox.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>
#include <atomic>
#include <cerrno>
#include <tuple>

#include "commands/MailAutomation.h"
#include "commands/SendCommand.h"
#include "mail/MailAddress.h"
#include "mail/MailSettings.h"
#include "mail/QuotedPrintable.h"
#include "mail/Sending.h"
#include "mail/Sendmail.h"
#include "commands/Messages.h"
#include "support/Files.h"
#include "support/FreshSession.h"
#include "support/MailPicture.h"
#include "support/ReadMail.h"
#include "commands/CommandFailures.h"
#include "mail/MailFailures.h"
#include "raster/PictureFiles.h"

namespace lumora {
namespace {

using test::ReadMail;
using test::readMail;

// The program's mains ignore SIGPIPE, so that a mail system that goes away
// early gives EPIPE; so does this test program.
class IgnoreBrokenPipes final : public ::testing::Environment {
 public:
  void SetUp() override { std::signal(SIGPIPE, SIG_IGN); }
};
[[maybe_unused]] ::testing::Environment* const kIgnoreBrokenPipes =
    ::testing::AddGlobalTestEnvironment(new IgnoreBrokenPipes);

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A folder of its own for each test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "lumora-mail-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

using test::readFile;

// A shell script standing in for sendmail.
std::string writeScript(const fs::path& folder, const std::string& body) {
  const fs::path path = folder / "sendmail";
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  fs::permissions(path, fs::perms::owner_all);
  return path.string();
}

// Prompts answered in order, each one remembered as asked.
class RecordingPrompts final : public PromptService {
 public:
  using Asked = std::tuple<std::string, std::string, int, int>;  // prompt, title, x, y

  explicit RecordingPrompts(ScriptedPrompts::Answers answers) : answers_(std::move(answers)) {}
  std::optional<std::string> inputBox(const Prompt& prompt, std::string_view text, int x, int y) override {
    asked.emplace_back(std::string(prompt.question), std::string(prompt.title), x, y);
    return answers_.inputBox(prompt, text, x, y);
  }
  std::vector<Asked> asked;

 private:
  ScriptedPrompts answers_;
};

// A mail program that writes down every call, by the name the mail
// program's table gives it, with its values; with `sendFails`, "send" fails
// with "poskusna napaka".
class RecordingMailProgram final : public MailAutomation {
 public:
  explicit RecordingMailProgram(bool sendFails = false) : sendFails_(sendFails) {}

  std::unique_ptr<MailApplication> createApplication() override {
    log.push_back("create outlook.application");
    return std::make_unique<Application>(*this);
  }

  std::vector<std::string> log;

 private:
  // Writes down its own release.
  class Object {
   public:
    Object(RecordingMailProgram& owner, std::string role) : owner(owner), role_(std::move(role)) {}
    ~Object() { owner.log.push_back("release " + role_); }
    void note(const std::string& call) { owner.log.push_back(role_ + "." + call); }
    RecordingMailProgram& owner;

   private:
    std::string role_;
  };
  static std::string quoted(const std::string& text) { return "\"" + text + "\""; }

  struct Attachments final : MailAttachments, Object {
    explicit Attachments(RecordingMailProgram& owner) : Object(owner, "attachments") {}
    void add(const std::string& path) override { note("Add(" + quoted(path) + ")"); }
  };
  struct Item final : MailItem, Object {
    explicit Item(RecordingMailProgram& owner) : Object(owner, "message") {}
    void setTo(const std::string& address) override { note("To = " + quoted(address)); }
    void setCc(const std::string& address) override { note("cc = " + quoted(address)); }
    void setSubject(const std::string& subject) override { note("subject = " + quoted(subject)); }
    void setBody(const std::string& body) override { note("body = " + quoted(body)); }
    std::unique_ptr<MailAttachments> attachments() override {
      note("attachments");
      return std::make_unique<Attachments>(owner);
    }
    Result send() override {
      note("send()");
      return owner.sendFails_ ? failed(MailFailure::MailRefused, "poskusna napaka") : Result{};
    }
  };
  struct Application final : MailApplication, Object {
    explicit Application(RecordingMailProgram& owner) : Object(owner, "application") {}
    std::unique_ptr<MailItem> createItem(ItemKind kind) override {
      note("createitem(" + std::to_string(static_cast<std::int16_t>(kind)) + " as 16-bit)");
      return std::make_unique<Item>(owner);
    }
  };

  bool sendFails_;
};

// A fresh session whose output folder lies in a test folder, with a picture
// on resultCanvas and a current image name.
class MailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s->outputFolder = (temp.path() / "wimgx").string();
    fs::create_directory(s->outputFolder);
    s->imeslike = "GR-20170101093005";
    s->resultCanvas.setBackColor(0x336699);
    s->resultCanvas.line(10, 10, 400, 300, 0x00FFFF);
    s->pictureFinished = true;
  }

  std::string picturePath() const { return s->outputFolder + "/GR-20170101093005.bmp"; }

  // The bitmap a save of resultCanvas writes, for comparing with what was sent.
  std::string expectedBitmap() const {
    const fs::path reference = temp.path() / "reference.bmp";
    EXPECT_TRUE(savePicture(s->resultCanvas.image(), reference.string()));
    return readFile(reference);
  }

  Result send(ScriptedPrompts::Answers answers, MailAutomation& mailProgram) {
    prompts = std::make_unique<RecordingPrompts>(std::move(answers));
    s->prompts = prompts.get();
    return sendGreeting(*s, mailProgram);
  }

  TempFolder temp;
  std::unique_ptr<Session> s = test::freshSession();
  std::unique_ptr<RecordingPrompts> prompts;
};

TEST_F(MailTest, SavesAsksAndCallsTheMailProgramInOrder) {
  RecordingMailProgram mailProgram;
  ASSERT_TRUE(send({"ana@example.si", "Srečno, Ana!"}, mailProgram));

  EXPECT_THAT(prompts->asked, ElementsAre(RecordingPrompts::Asked{" ", "PRIJATELJEV ELEKTRONSKI NASLOV", 4500, 5000},
                                          RecordingPrompts::Asked{" ", "SPOROČILO PRIJATELJU", 4500, 5000}));
  EXPECT_EQ(s->mail, "ana@example.si");
  EXPECT_EQ(s->sporo, "Srečno, Ana!");
  // The calls of the mail program's table, then the releases: collection, message, application.
  EXPECT_THAT(mailProgram.log,
              ElementsAre("create outlook.application", "application.createitem(0 as 16-bit)",
                          "message.To = \"ana@example.si\"", "message.cc = \" \"", "message.subject = \"voscilo\"",
                          "message.body = \"Srečno, Ana!\"", "message.attachments",
                          "attachments.Add(\"" + picturePath() + "\")", "release attachments", "message.send()",
                          "release message", "release application"));
  // The picture is saved under the current name, which stays as it was.
  EXPECT_EQ(s->imeslike, "GR-20170101093005");
  EXPECT_EQ(readFile(picturePath()), expectedBitmap());
}

TEST_F(MailTest, EmptyMessageSendsTheGreetingWithoutText) {
  RecordingMailProgram mailProgram;
  ASSERT_TRUE(send({"ana@example.si", ""}, mailProgram));
  EXPECT_THAT(mailProgram.log, ::testing::Contains("message.body = \"\""));
  EXPECT_THAT(mailProgram.log, ::testing::Contains("message.send()"));
}

// Cancel at either prompt ends the command without a word and sends
// nothing; the picture it saved stays saved.
TEST_F(MailTest, CancelAtEitherPromptSendsNothing) {
  const ScriptedPrompts::Answers cancelled[] = {{std::nullopt}, {"ana@example.si", std::nullopt}};
  for (const auto& answers : cancelled) {
    RecordingMailProgram mailProgram;
    const Result result = send(answers, mailProgram);
    EXPECT_EQ(result.failure, CommandFailure::Cancelled);
    EXPECT_EQ(prompts->asked.size(), answers.size());
    EXPECT_TRUE(mailProgram.log.empty());
    EXPECT_EQ(s->savedPicture, picturePath());
    EXPECT_EQ(readFile(picturePath()), expectedBitmap());
  }
}

TEST_F(MailTest, NothingIsSentBeforeTheFirstGreeting) {
  s->pictureFinished = false;
  RecordingMailProgram mailProgram;
  const Result result = send({"ana@example.si", "Srečno!"}, mailProgram);
  EXPECT_EQ(notSentInSlovenian(result), "Najprej naredite voščilo z gumbom novo.");
  EXPECT_TRUE(prompts->asked.empty());
  EXPECT_TRUE(mailProgram.log.empty());
  EXPECT_TRUE(fs::is_empty(s->outputFolder));
}

TEST_F(MailTest, UnusableAddressEndsTheCommandButKeepsThePicture) {
  struct Case {
    const char* typed;
    const char* reason;
  } cases[] = {
      {"", "naslov prijatelja ni vpisan"},  // OK with an empty field
      {"   ", "naslov prijatelja ni vpisan"},
      {"ana@example.si\nBcc: tat@example.com", "prelomov vrstic ali kontrolnih znakov"},
      {"ana@example.si, bor@example.si", "ni veljaven elektronski naslov"},
      {"ana", "ni veljaven elektronski naslov"},
      {"=?utf-8?q?nobody?=@localhost", "vsebuje »=?«"},
  };
  for (const Case& c : cases) {
    RecordingMailProgram mailProgram;
    fs::remove(picturePath());
    const Result result = send({c.typed, "Srečno!"}, mailProgram);
    EXPECT_FALSE(result) << c.typed;
    EXPECT_THAT(notSentInSlovenian(result), StartsWith("Voščilo ni poslano: ")) << c.typed;
    EXPECT_THAT(notSentInSlovenian(result), HasSubstr(c.reason)) << c.typed;
    EXPECT_TRUE(mailProgram.log.empty()) << c.typed;
    EXPECT_EQ(prompts->asked.size(), 1u) << c.typed;  // no message is asked for
    EXPECT_TRUE(fs::exists(picturePath())) << c.typed;
  }
}

TEST_F(MailTest, PictureThatCannotBeSavedIsNotSent) {
  s->outputFolder = (temp.path() / "file").string();  // a file where the folder should be
  std::ofstream(s->outputFolder) << "not a folder";
  RecordingMailProgram mailProgram;
  const Result result = send({"ana@example.si", "Srečno!"}, mailProgram);
  EXPECT_FALSE(result);
  EXPECT_EQ(notSentInSlovenian(result),
            "Voščilo ni poslano: slike ni bilo mogoče shraniti v " + s->outputFolder + " (mapa ne obstaja).");
  EXPECT_TRUE(prompts->asked.empty());
  EXPECT_TRUE(mailProgram.log.empty());
}

TEST_F(MailTest, MailProgramFailureIsReportedAndEverythingReleased) {
  RecordingMailProgram mailProgram(/*sendFails=*/true);
  const Result result = send({"ana@example.si", "Srečno!"}, mailProgram);
  EXPECT_FALSE(result);
  EXPECT_EQ(notSentInSlovenian(result), "Voščilo ni poslano: poštni sistem je sporočilo zavrnil (poskusna napaka).");
  // The failed send, then the message and the application let go.
  const std::vector<std::string> released = {"message.send()", "release message", "release application"};
  ASSERT_GE(mailProgram.log.size(), released.size());
  EXPECT_EQ(std::vector<std::string>(mailProgram.log.end() - released.size(), mailProgram.log.end()), released);
}

// lumora.ini as QSettings or an editor writes it: a byte order mark and CRLF
// line ends change nothing, a port no server can have is kept as written for
// the failure to name, and a value with a line break is left out.
TEST(MailSettingsTest, ReadsTheFileAsWritten) {
  const struct {
    const char* what;
    std::string text;
    const char* host;
    int port;
    const char* portWritten;
  } cases[] = {
      {"plain", "[mail]\nhost=smtp.example.org\nport=465\n", "smtp.example.org", 465, ""},
      {"byte order mark and CRLF", "\xEF\xBB\xBF[mail]\r\nhost = smtp.example.org ; comment\r\nport=2525\r\n",
       "smtp.example.org", 2525, ""},
      {"quoted", "[mail]\nhost=\"smtp.example.org\"\n", "smtp.example.org", 587, ""},
      {"another group's keys", "[window]\nhost=x\nport=1\n[mail]\nhost=y\n", "y", 587, ""},
      {"port 0", "[mail]\nport=0\n", "", 0, "0"},
      {"port 99999", "[mail]\nport=99999\n", "", 0, "99999"},
      {"port -1", "[mail]\nport=-1\n", "", 0, "-1"},
      {"port abc", "[mail]\nport=abc\n", "", 0, "abc"},
      {"a long port", "[mail]\nport=" + std::string(100, '9') + "\n", "", 0, "99999999999999999999…"},
      {"a line break in a value", "[mail]\nhost=\"smtp.example.org\\nBcc: x@y\"\n", "", 587, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const MailSettings settings = mailSettingsOf(c.text);
    EXPECT_EQ(settings.host, c.host);
    EXPECT_EQ(settings.port, c.port);
    EXPECT_EQ(settings.portWritten, c.portWritten);
  }
}

// [mail] picture= takes its three words; any other leaves the picture inline.
TEST(MailSettingsTest, ThePictureIsInlineUnlessTheSettingsSayOtherwise) {
  const std::pair<const char*, PictureInMail> cases[] = {
      {"[mail]\n", PictureInMail::Inline},          {"[mail]\npicture=inline\n", PictureInMail::Inline},
      {"[mail]\npicture=bitmap\n", PictureInMail::Bitmap}, {"[mail]\npicture=both\n", PictureInMail::Both},
      {"[mail]\npicture=gif\n", PictureInMail::Inline},
  };
  for (const auto& [text, picture] : cases) EXPECT_EQ(mailSettingsOf(text).picture, picture) << text;
}

TEST(MailAddressTest, AcceptsOnePlainAddressOnly) {
  struct Case {
    const char* typed;
    const char* address;  // nullptr: refused
  } cases[] = {
      {"ana@example.si", "ana@example.si"},
      {"  ana.novak+voscila@mail.example.si ", "ana.novak+voscila@mail.example.si"},
      {"root@localhost", "root@localhost"},
      {"o'brien@example.com", "o'brien@example.com"},
      {"", nullptr},
      {"ana@", nullptr},
      {"@example.si", nullptr},
      {"ana@@example.si", nullptr},
      {"ana@example.si; bor@example.si", nullptr},
      {"Ana Novak <ana@example.si>", nullptr},
      {"ana..novak@example.si", nullptr},
      {".ana@example.si", nullptr},
      {"ana@-example.si", nullptr},
      {"ana@example..si", nullptr},
      {"špela@example.si", nullptr},  // no internationalised addresses
      {"ana@example.si\r\nBcc: tat@example.com", nullptr},
      // Encoded words, which a mail program decodes into another mailbox.
      {"=?utf-8?q?nobody?=@localhost", nullptr},
      {"=?utf-8?q?nobody=40vm?=@localhost", nullptr},
      {"ana@example.si\tx", nullptr},
      {"ana\x7f@example.si", nullptr},
  };
  for (const Case& c : cases) {
    const AddressCheck check = checkAddress(c.typed);
    EXPECT_EQ(bool(check.result), c.address != nullptr) << c.typed;
    if (c.address) {
      EXPECT_EQ(check.address, c.address);
    } else {
      EXPECT_FALSE(check.result) << c.typed;
    }
  }
}

TEST(QuotedPrintableTest, WritesWhatNoMailSystemChanges) {
  struct Case {
    std::string typed;
    std::string encoded;
  } cases[] = {
      {"Srečno", "Sre=C4=8Dno"},
      {"a=b", "a=3Db"},
      {"From me\nFrom you", "=46rom me\r\n=46rom you"},  // mailbox formats turn these into ">From"
      {"Fromage\nFrom", "Fromage\r\nFrom"},            // only "From " with its space
      {".\n..x", "=2E\r\n=2E.x"},                         // a lone dot ends an SMTP message
      {"a\rb\r\nc", "a=0Db\r\nc"},                       // a bare CR stays a character
      {"end \nend\t", "end=20\r\nend=09"},                // no white space before a line break
      {std::string(80, 'x'), std::string(75, 'x') + "=\r\n" + std::string(5, 'x')},
      {std::string(74, 'x') + "=", std::string(74, 'x') + "=\r\n=3D"},  // never splits an =XX
  };
  for (const Case& c : cases) EXPECT_EQ(quotedPrintableText(c.typed), c.encoded) << c.typed;
}

// sendMail over the machine's mail system, with a script in sendmail's place
// that keeps its arguments and the message.
class MailSendmailTest : public MailTest {
 protected:
  std::string capturingSendmail() {
    return writeScript(temp.path(), "printf '%s\\n' \"$@\" > '" + (temp.path() / "args").string() + "'\ncat > '" +
                                        (temp.path() / "message").string() + "'");
  }
  std::string delivered() const { return readFile(temp.path() / "message"); }

  // The greeting with the picture of resultCanvas, saved as the send command saves it.
  OutgoingMail greeting(const std::string& address, const std::string& message, const std::string& from = {}) {
    EXPECT_TRUE(savePicture(s->resultCanvas.image(), picturePath()));
    return test::greetingOf({address, message, picturePath()}, from);
  }
  Result sendBySendmail(const OutgoingMail& mail, const std::string& sendmailPath) {
    SendmailRoute route(sendmailPath);
    return sendMail(mail, route);
  }
};

TEST_F(MailSendmailTest, HandsAStandardMimeMessageToSendmail) {
  ASSERT_TRUE(sendBySendmail(greeting(" ana@example.si ", "Srečno v novem letu!\nTvoj Bor"), capturingSendmail()));

  EXPECT_EQ(readFile(temp.path() / "args"), "-t\n-oi\n");
  const std::string raw = delivered();
  EXPECT_EQ(raw.find('\r'), std::string::npos);  // sendmail reads LF lines
  const ReadMail mail = readMail(raw);
  EXPECT_EQ(mail.to, "ana@example.si");
  EXPECT_FALSE(mail.hasCc);
  EXPECT_EQ(mail.subject, "voscilo");
  EXPECT_THAT(raw, HasSubstr("Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable"));
  EXPECT_EQ(mail.body, "Srečno v novem letu!\nTvoj Bor");
  EXPECT_THAT(mail.html, HasSubstr("<p>Srečno v novem letu!<br>\nTvoj Bor</p>"));
  EXPECT_TRUE(mail.attachments.empty());
  ASSERT_EQ(mail.shown.size(), 1u);
  EXPECT_TRUE(test::decodedPicture(mail.shown[0].second) == test::decodedPicture(expectedBitmap()));
}

TEST_F(MailSendmailTest, MessageTextCannotAddHeaders) {
  ASSERT_TRUE(sendBySendmail(greeting("ana@example.si", "Pozdrav\r\nBcc: tat@example.com\r\n\r\nX-Vrinjeno: da\r.\n"),
                             capturingSendmail()));
  const ReadMail mail = readMail(delivered());
  EXPECT_FALSE(mail.hasBcc);
  EXPECT_THAT(mail.headers, ::testing::Not(HasSubstr("tat@example.com")));
  EXPECT_THAT(mail.headers, ::testing::Not(HasSubstr("X-Vrinjeno")));
  EXPECT_THAT(mail.body, HasSubstr("Bcc: tat@example.com"));
}

TEST_F(MailSendmailTest, MessageArrivesAsTyped) {
  const std::string typed = "From the heart\rand a bare CR\n.a dot\nFrom ana\ntrailing space \n" + std::string(200, 'x');
  ASSERT_TRUE(sendBySendmail(greeting("o'brien+voscila@example.si", typed), capturingSendmail()));
  const std::string raw = delivered();
  const ReadMail mail = readMail(raw);
  EXPECT_EQ(mail.body, typed);
  EXPECT_EQ(mail.to, "o'brien+voscila@example.si");
  EXPECT_THAT("\n" + mail.headers, HasSubstr("\nTo: o'brien+voscila@example.si\n"));
  // No line that a mailbox would change, and the CR travels encoded.
  EXPECT_EQ(raw.find("\nFrom "), std::string::npos);
  EXPECT_THAT(raw, HasSubstr("=46rom the heart=0Dand a bare CR\n=2Ea dot\n=46rom ana\ntrailing space=20\n"));
}

TEST_F(MailSendmailTest, FailuresOfTheMailSystemAreReported) {
  struct Case {
    const char* script;  // nullptr: no sendmail at all
    const char* reason;
  } cases[] = {
      {nullptr, "na računalniku ni poštnega sistema"},
      {"echo 'mail system is down' >&2; exit 75", "(exit 75: mail system is down)"},
      {"exec 0<&-; exit 0", "ni prevzel celega sporočila"},  // leaves without reading: a broken pipe
      {"kill -TERM $$", "(signal 15)"},
  };
  for (const Case& c : cases) {
    const std::string sendmail = c.script ? writeScript(temp.path(), c.script) : "/nonexistent/sendmail";
    // More than a pipe holds: a sendmail that leaves without reading breaks the pipe.
    const Result result = sendBySendmail(greeting("ana@example.si", "Srečno!" + std::string(1 << 20, 'x')), sendmail);
    EXPECT_FALSE(result) << c.reason;
    EXPECT_THAT(notSentInSlovenian(result), StartsWith("Voščilo ni poslano: ")) << c.reason;
    EXPECT_THAT(notSentInSlovenian(result), HasSubstr(c.reason));
  }
}

// True once the process has ended (a zombie waiting for its parent counts as ended).
bool processGone(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < deadline) {
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidText, name, state;
    if (stat >> pidText >> name >> state && state == "Z") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST_F(MailSendmailTest, ASendmailThatHangsIsStoppedWithEverythingItStarted) {
  using namespace std::chrono_literals;
  const fs::path pids = temp.path() / "pids";
  struct Case {
    std::string script;
    std::string message;
  } cases[] = {
      {"cat >/dev/null; exec sleep 30", "short"},   // takes the message, never finishes
      {"exec sleep 30", std::string(1 << 20, 'x')},  // never reads: the pipe fills up
      // Leaves a child of its own behind and waits for it.
      {"echo $$ > '" + pids.string() + "'; sleep 30 & echo $! >> '" + pids.string() + "'; cat >/dev/null; wait",
       "short"},
  };
  for (const Case& c : cases) {
    fs::remove(pids);
    const auto started = std::chrono::steady_clock::now();
    const Result result = deliverBySendmail(c.message, writeScript(temp.path(), c.script), SendLimits{300ms});
    EXPECT_FALSE(result) << c.script;
    EXPECT_THAT(reasonInSlovenian(result), HasSubstr("se ni odzval")) << c.script;
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << c.script;
    std::ifstream started_pids(pids);
    for (pid_t pid; started_pids >> pid;) EXPECT_TRUE(processGone(pid)) << "process " << pid << " of " << c.script;
  }
}

TEST_F(MailSendmailTest, ASendNoLongerWantedStopsAtOnce) {
  using namespace std::chrono_literals;
  std::atomic<bool> cancelled{false};
  std::thread canceller([&] {
    std::this_thread::sleep_for(200ms);
    cancelled = true;
  });
  const auto started = std::chrono::steady_clock::now();
  const Result result = deliverBySendmail("short", writeScript(temp.path(), "cat >/dev/null; exec sleep 30"),
                                          SendLimits{60s, &cancelled});
  canceller.join();
  EXPECT_EQ(result.failure, MailFailure::MailCancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

// The window's mail program sends the very mail sendMail sends for the
// command line and a list: its copy address of one space is no copy.
TEST_F(MailSendmailTest, TheWindowsMailProgramSendsWhatSendMailSends) {
  const std::string sender = "Bor Novak <bor@example.si>";
  MailProgramStandIn mailProgram(std::make_shared<SendmailRoute>(capturingSendmail()), sender);
  ASSERT_TRUE(send({" ana@example.si ", "Srečno!"}, mailProgram));
  const ReadMail window = readMail(delivered());

  ASSERT_TRUE(sendBySendmail(test::greetingOf({" ana@example.si ", "Srečno!", s->savedPicture}, sender), capturingSendmail()));
  const ReadMail direct = readMail(delivered());

  EXPECT_EQ(window.from, direct.from);
  EXPECT_EQ(window.to, direct.to);
  EXPECT_FALSE(window.hasCc);
  EXPECT_EQ(window.subject, direct.subject);
  EXPECT_EQ(window.body, direct.body);
  EXPECT_EQ(window.html, direct.html);
  EXPECT_TRUE(window.shown == direct.shown) << "the pictures differ";
  EXPECT_TRUE(window.attachments == direct.attachments) << "the attachments differ";
}

// sendMail refuses a line break in either address or in the subject before
// the mail system sees anything.
TEST_F(MailSendmailTest, ALineBreakInAnAddressOrTheSubjectNeverReachesSendmail) {
  const std::string broken = "ana@example.si\nBcc: tat@example.com";
  const struct {
    const char* field;
    std::string OutgoingMail::*text;
  } fields[] = {{"to", &OutgoingMail::to}, {"cc", &OutgoingMail::cc}, {"subject", &OutgoingMail::subject}};
  for (const auto& f : fields) {
    OutgoingMail mail = greeting("ana@example.si", "Srečno!");
    mail.*f.text = broken;
    const Result sent = sendBySendmail(mail, capturingSendmail());
    EXPECT_FALSE(sent) << f.field;
    EXPECT_THAT(reasonInSlovenian(sent), HasSubstr("prelomov vrstic")) << f.field;
  }
  EXPECT_FALSE(fs::exists(temp.path() / "message"));
}

// The message of a mailbox (mbox) that holds the token, from the first
// mailbox byte not yet read before sending; once its picture has arrived whole.
std::optional<ReadMail> deliveredMessage(const fs::path& mailbox, uintmax_t before, const std::string& token,
                                         size_t pictureSize) {
  std::string text = readFile(mailbox);
  text = text.substr(text.size() >= before ? before : 0);
  const size_t found = text.find(token);
  if (found == std::string::npos) return std::nullopt;
  size_t from = text.rfind("\nFrom ", found);  // the line that opens each message
  from = from == std::string::npos ? 0 : from + 1;
  size_t end = text.find("\nFrom ", found);
  if (end == std::string::npos) end = text.size();
  const size_t headers = text.find('\n', from) + 1;  // the envelope line is not part of the message
  ReadMail mail = readMail(text.substr(headers, end - headers));
  if (mail.shown.size() != 1 || mail.shown[0].second.size() != pictureSize) return std::nullopt;
  return mail;
}

constexpr std::chrono::seconds kDeliveryWait{60};

std::optional<ReadMail> waitForDelivery(const fs::path& mailbox, uintmax_t before, const std::string& token,
                                        size_t pictureSize) {
  const auto deadline = std::chrono::steady_clock::now() + kDeliveryWait;
  while (std::chrono::steady_clock::now() < deadline) {
    if (fs::exists(mailbox))
      if (auto mail = deliveredMessage(mailbox, before, token, pictureSize)) return mail;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return std::nullopt;
}

// Delivery through the machine's own mail system into a local mailbox. ./test.sh
// names the mailbox in LUMORA_MAIL_TEST_MAILBOX when a mail system runs (it
// starts one in CI); the greeting goes to that mailbox's owner at localhost.
TEST_F(MailTest, EndToEndDeliveryIntoALocalMailbox) {
  const char* mailboxVariable = std::getenv("LUMORA_MAIL_TEST_MAILBOX");
  if (!mailboxVariable || !*mailboxVariable)
    GTEST_SKIP() << "no local mail system: ./test.sh starts one in CI (CI=true, as root) or uses one that runs "
                    "already, and names its mailbox in LUMORA_MAIL_TEST_MAILBOX";
  const fs::path mailbox = mailboxVariable;
  const std::string recipient = mailbox.filename().string() + "@localhost";
  const std::string token = "lumora-" + std::to_string(::getpid()) + "-" +
                            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  const uintmax_t before = fs::exists(mailbox) ? fs::file_size(mailbox) : 0;
  const std::string bitmap = expectedBitmap();

  ASSERT_TRUE(savePicture(s->resultCanvas.image(), picturePath()));
  SendmailRoute route;
  const OutgoingMail greeting = test::greetingOf({recipient, "Srečno! " + token, picturePath()}, {});
  const Result sent = sendMail(greeting, route);
  ASSERT_TRUE(sent) << notSentInSlovenian(sent);

  // sendmail's answer says nothing about delivery: the mailbox is read until
  // the greeting is in it whole.
  const std::optional<ReadMail> mail = waitForDelivery(mailbox, before, token, greeting.picture.png.size());
  ASSERT_TRUE(mail) << "no greeting with " << token << " arrived in " << mailbox << " within "
                    << kDeliveryWait.count() << " s";
  EXPECT_EQ(mail->to, recipient);
  EXPECT_EQ(mail->subject, "voscilo");
  EXPECT_FALSE(mail->hasCc);
  EXPECT_EQ(mail->body, "Srečno! " + token);
  EXPECT_TRUE(test::decodedPicture(mail->shown[0].second) == test::decodedPicture(bitmap))
      << "the picture differs from the saved bitmap";
}

}  // namespace
}  // namespace lumora
