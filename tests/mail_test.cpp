// The send command: its calls to the mail program, the checks that keep a bad
// address or text from being sent, our sendmail-backed mail program, and (where
// a local mail system runs) delivery into a real mailbox.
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

#include "commands/SendCommand.h"
#include "mail/MailAddress.h"
#include "mail/MailAutomation.h"
#include "mail/MailSettings.h"
#include "mail/QuotedPrintable.h"
#include "mail/Sendmail.h"
#include "commands/Messages.h"
#include "support/Files.h"
#include "support/FreshSession.h"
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

// A mail program that writes down every call, by the names the caller used;
// the member named in failOn fails with "poskusna napaka".
class RecordingAutomation final : public Automation {
 public:
  explicit RecordingAutomation(std::string failOn = {}) : failOn_(std::move(failOn)) {}

  AutomationResult createObject(std::string_view className) override {
    log.push_back("create " + std::string(className));
    if (className == failOn_) return {failed(MailFailure::MailRefused, "poskusna napaka"), {}};
    return {{}, std::make_shared<Object>(*this, "application")};
  }

  std::vector<std::string> log;

 private:
  class Object final : public AutomationObject {
   public:
    Object(RecordingAutomation& owner, std::string role) : owner_(owner), role_(std::move(role)) {}
    ~Object() override { owner_.log.push_back("release " + role_); }

    Result put(std::string_view property, const AutomationValue& value) override {
      return answer(std::string(property) + " = " + show(value), property).status;
    }
    AutomationResult get(std::string_view property) override { return answer(std::string(property), property); }
    AutomationResult call(std::string_view method, const std::vector<AutomationValue>& arguments) override {
      std::string line = std::string(method) + "(";
      for (const AutomationValue& a : arguments) line += show(a);
      return answer(line + ")", method);
    }

   private:
    static std::string show(const AutomationValue& v) {
      if (auto* n = std::get_if<std::int16_t>(&v)) return std::to_string(*n) + " as 16-bit";
      if (auto* t = std::get_if<std::string>(&v)) return "\"" + *t + "\"";
      return "?";
    }
    // createitem gives the message, attachments its collection; the rest nothing.
    AutomationResult answer(const std::string& line, std::string_view name) {
      owner_.log.push_back(role_ + "." + line);
      if (name == owner_.failOn_) return {failed(MailFailure::MailRefused, "poskusna napaka"), {}};
      if (name == "createitem") return {{}, std::make_shared<Object>(owner_, "message")};
      if (name == "attachments") return {{}, std::make_shared<Object>(owner_, "attachments")};
      return {};
    }
    RecordingAutomation& owner_;
    std::string role_;
  };

  std::string failOn_;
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

  Result send(ScriptedPrompts::Answers answers, Automation& mailProgram) {
    prompts = std::make_unique<RecordingPrompts>(std::move(answers));
    s->prompts = prompts.get();
    return sendGreeting(*s, mailProgram);
  }

  TempFolder temp;
  std::unique_ptr<Session> s = test::freshSession();
  std::unique_ptr<RecordingPrompts> prompts;
};

TEST_F(MailTest, SavesAsksAndCallsTheMailProgramInOrder) {
  RecordingAutomation mailProgram;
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
  RecordingAutomation mailProgram;
  ASSERT_TRUE(send({"ana@example.si", ""}, mailProgram));
  EXPECT_THAT(mailProgram.log, ::testing::Contains("message.body = \"\""));
  EXPECT_THAT(mailProgram.log, ::testing::Contains("message.send()"));
}

// Cancel at either prompt ends the command without a word and sends
// nothing; the picture it saved stays saved.
TEST_F(MailTest, CancelAtEitherPromptSendsNothing) {
  const ScriptedPrompts::Answers cancelled[] = {{std::nullopt}, {"ana@example.si", std::nullopt}};
  for (const auto& answers : cancelled) {
    RecordingAutomation mailProgram;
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
  RecordingAutomation mailProgram;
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
    RecordingAutomation mailProgram;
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
  RecordingAutomation mailProgram;
  const Result result = send({"ana@example.si", "Srečno!"}, mailProgram);
  EXPECT_FALSE(result);
  EXPECT_EQ(notSentInSlovenian(result),
            "Voščilo ni poslano: slike ni bilo mogoče shraniti v " + s->outputFolder + " (mapa ne obstaja).");
  EXPECT_TRUE(prompts->asked.empty());
  EXPECT_TRUE(mailProgram.log.empty());
}

TEST_F(MailTest, MailProgramFailureIsReportedAndEverythingReleased) {
  struct Case {
    const char* failing;
    std::vector<std::string> lastCalls;  // the failing call, then the releases
  } cases[] = {
      {"outlook.application", {"create outlook.application"}},
      {"createitem", {"application.createitem(0 as 16-bit)", "release application"}},
      {"send", {"message.send()", "release message", "release application"}},
  };
  for (const Case& c : cases) {
    RecordingAutomation mailProgram(c.failing);
    const Result result = send({"ana@example.si", "Srečno!"}, mailProgram);
    EXPECT_FALSE(result) << c.failing;
    EXPECT_EQ(notSentInSlovenian(result), "Voščilo ni poslano: poštni sistem je sporočilo zavrnil (poskusna napaka).") << c.failing;
    const auto& log = mailProgram.log;
    ASSERT_GE(log.size(), c.lastCalls.size()) << c.failing;
    EXPECT_EQ(std::vector<std::string>(log.end() - c.lastCalls.size(), log.end()), c.lastCalls) << c.failing;
  }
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

// Our mail program with a script in sendmail's place that keeps its arguments
// and the message.
class MailSendmailTest : public MailTest {
 protected:
  std::string capturingSendmail() {
    return writeScript(temp.path(), "printf '%s\\n' \"$@\" > '" + (temp.path() / "args").string() + "'\ncat > '" +
                                        (temp.path() / "message").string() + "'");
  }
  std::string delivered() const { return readFile(temp.path() / "message"); }
};

TEST_F(MailSendmailTest, HandsAStandardMimeMessageToSendmail) {
  SendmailAutomation mailSystem(capturingSendmail());
  ASSERT_TRUE(send({" ana@example.si ", "Srečno v novem letu!\nTvoj Bor"}, mailSystem));

  EXPECT_EQ(readFile(temp.path() / "args"), "-t\n-oi\n");
  const std::string raw = delivered();
  EXPECT_EQ(raw.find('\r'), std::string::npos);  // sendmail reads LF lines
  const ReadMail mail = readMail(raw);
  EXPECT_EQ(mail.to, "ana@example.si");
  EXPECT_FALSE(mail.hasCc);  // the cc of one space
  EXPECT_EQ(mail.subject, "voscilo");
  EXPECT_THAT(raw, HasSubstr("Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable"));
  EXPECT_EQ(mail.body, "Srečno v novem letu!\nTvoj Bor");
  ASSERT_EQ(mail.attachments.size(), 1u);
  EXPECT_EQ(mail.attachments[0].first, "GR-20170101093005.bmp");
  EXPECT_EQ(mail.attachments[0].second, expectedBitmap());
}

TEST_F(MailSendmailTest, MessageTextCannotAddHeaders) {
  SendmailAutomation mailSystem(capturingSendmail());
  ASSERT_TRUE(send({"ana@example.si", "Pozdrav\r\nBcc: tat@example.com\r\n\r\nX-Vrinjeno: da\r.\n"}, mailSystem));
  const ReadMail mail = readMail(delivered());
  EXPECT_FALSE(mail.hasBcc);
  EXPECT_THAT(mail.headers, ::testing::Not(HasSubstr("tat@example.com")));
  EXPECT_THAT(mail.headers, ::testing::Not(HasSubstr("X-Vrinjeno")));
  EXPECT_THAT(mail.body, HasSubstr("Bcc: tat@example.com"));
}

TEST_F(MailSendmailTest, MessageArrivesAsTyped) {
  SendmailAutomation mailSystem(capturingSendmail());
  const std::string typed = "From the heart\rand a bare CR\n.a dot\nFrom ana\ntrailing space \n" + std::string(200, 'x');
  ASSERT_TRUE(send({"o'brien+voscila@example.si", typed}, mailSystem));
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
    SendmailAutomation mailSystem(c.script ? writeScript(temp.path(), c.script) : "/nonexistent/sendmail");
    fs::remove(picturePath());
    const Result result = send({"ana@example.si", "Srečno!"}, mailSystem);
    EXPECT_FALSE(result) << c.reason;
    EXPECT_THAT(notSentInSlovenian(result), StartsWith("Voščilo ni poslano: ")) << c.reason;
    EXPECT_THAT(notSentInSlovenian(result), HasSubstr(c.reason));
    EXPECT_TRUE(fs::exists(picturePath())) << c.reason;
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

TEST_F(MailSendmailTest, NamesMatchWithoutRegardToCase) {
  SendmailAutomation mailSystem(capturingSendmail());
  AutomationResult application = mailSystem.createObject("Outlook.Application");
  ASSERT_TRUE(application.status);
  auto app = std::get<AutomationRef>(application.value);
  auto message = std::get<AutomationRef>(app->call("CreateItem", {std::int16_t{0}}).value);
  EXPECT_TRUE(message->put("TO", std::string("ana@example.si")));
  EXPECT_TRUE(message->put("Subject", std::string("voscilo")));
  EXPECT_TRUE(message->put("BODY", std::string("x")));
  const std::string bitmap = expectedBitmap();  // written as reference.bmp
  auto attachments = std::get<AutomationRef>(message->get("ATTACHMENTS").value);
  EXPECT_TRUE(attachments->call("add", {(temp.path() / "reference.bmp").string()}).status);
  EXPECT_FALSE(message->put("Bcc", std::string("tat@example.com")));  // no such property
  ASSERT_TRUE(message->call("Send", {}).status);
  const ReadMail mail = readMail(delivered());
  EXPECT_EQ(mail.to, "ana@example.si");
  ASSERT_EQ(mail.attachments.size(), 1u);
  EXPECT_EQ(mail.attachments[0].second, bitmap);
}

TEST_F(MailSendmailTest, AddressWithALineBreakNeverReachesSendmail) {
  SendmailAutomation mailSystem(capturingSendmail());
  auto app = std::get<AutomationRef>(mailSystem.createObject("outlook.application").value);
  auto message = std::get<AutomationRef>(app->call("createitem", {std::int16_t{0}}).value);
  for (const char* property : {"To", "cc"}) {
    const std::string other = sameName(property, "To") ? "cc" : "To";
    message->put(other, std::string(other == "cc" ? " " : "ana@example.si"));
    message->put(property, std::string("ana@example.si\nBcc: tat@example.com"));
    const Result sent = message->call("send", {}).status;
    EXPECT_FALSE(sent) << property;
    EXPECT_THAT(reasonInSlovenian(sent), HasSubstr("prelomov vrstic")) << property;
  }
  EXPECT_FALSE(fs::exists(temp.path() / "message"));
}

// The message of a mailbox (mbox) that holds the token, from the first
// mailbox byte not yet read before sending; once its attachment has arrived whole.
std::optional<ReadMail> deliveredMessage(const fs::path& mailbox, uintmax_t before, const std::string& token,
                                         size_t attachmentSize) {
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
  if (mail.attachments.size() != 1 || mail.attachments[0].second.size() != attachmentSize) return std::nullopt;
  return mail;
}

constexpr std::chrono::seconds kDeliveryWait{60};

std::optional<ReadMail> waitForDelivery(const fs::path& mailbox, uintmax_t before, const std::string& token,
                                        size_t attachmentSize) {
  const auto deadline = std::chrono::steady_clock::now() + kDeliveryWait;
  while (std::chrono::steady_clock::now() < deadline) {
    if (fs::exists(mailbox))
      if (auto mail = deliveredMessage(mailbox, before, token, attachmentSize)) return mail;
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

  SendmailAutomation mailSystem;
  const Result sent = send({recipient, "Srečno! " + token}, mailSystem);
  ASSERT_TRUE(sent) << notSentInSlovenian(sent);

  // sendmail's answer says nothing about delivery: the mailbox is read until
  // the greeting is in it whole.
  const std::optional<ReadMail> mail = waitForDelivery(mailbox, before, token, bitmap.size());
  ASSERT_TRUE(mail) << "no greeting with " << token << " arrived in " << mailbox << " within "
                    << kDeliveryWait.count() << " s";
  EXPECT_EQ(mail->to, recipient);
  EXPECT_EQ(mail->subject, "voscilo");
  EXPECT_FALSE(mail->hasCc);
  EXPECT_EQ(mail->body, "Srečno! " + token);
  ASSERT_EQ(mail->attachments.size(), 1u);
  EXPECT_EQ(mail->attachments[0].first, "GR-20170101093005.bmp");
  EXPECT_TRUE(mail->attachments[0].second == bitmap) << "the attachment differs from the saved bitmap";
}

}  // namespace
}  // namespace lumora
