// Sending with the user's own account: a greeting by sendMail to a real SMTP server on 127.0.0.1 (tests/support/smtp_server.py),
// with STARTTLS or TLS, a password, and a CA made for the test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <atomic>

#include "support/Files.h"
#include "support/MailPicture.h"
#include "support/ReadMail.h"
#include "support/FreshSession.h"
#include "mail/Sending.h"
#include "mail/Smtp.h"
#include "support/SmtpServer.h"
#include "commands/Messages.h"
#include "commands/SendCommand.h"
#include "mail/MailFailures.h"
#include "raster/PictureFiles.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

constexpr auto kTimeout = 2s;  // the servers answer at once; only the silent one lets it run out
const std::string kSender = "Špela Novak <spela@example.si>";

using test::readFile;

bool isAscii(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) > 127) return false;
  return true;
}

class SmtpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::signal(SIGPIPE, SIG_IGN);
    if (const std::string missing = test::smtpServerMissing(); !missing.empty()) GTEST_SKIP() << missing;
    std::string pattern = (fs::temp_directory_path() / "lumora-smtp-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    fs::create_directory(folder / "server");
    server = std::make_unique<test::SmtpServer>(folder / "server");
    ASSERT_TRUE(server->ready()) << "the test mail server did not start";

    s->resultCanvas.setBackColor(0x336699);
    s->resultCanvas.line(10, 10, 400, 300, 0x00FFFF);
    picture = (folder / "GR-20170101093005.bmp").string();
    ASSERT_TRUE(savePicture(s->resultCanvas.image(), picture));
    bitmap = readFile(picture);
  }
  void TearDown() override {
    server.reset();
    if (!folder.empty()) fs::remove_all(folder);
  }

  SmtpAccount account(const char* serverName, Security security) const {
    SmtpAccount a;
    a.host = "localhost";
    a.port = server->port(serverName);
    a.security = security;
    a.user = "ana";
    a.password = "skrivnost";
    a.caFile = server->caFile();
    return a;
  }

  Result send(const SmtpAccount& a, const std::string& to, const std::string& message,
              const SendLimits& limits = SendLimits{kTimeout}) {
    SmtpRoute route(a, limits);
    return sendMail(test::greetingOf({to, message, picture}, kSender), route);
  }

  fs::path folder;
  std::unique_ptr<test::SmtpServer> server;
  std::unique_ptr<Session> s = test::freshSession();
  std::string picture;  // the greeting's saved picture
  std::string bitmap;   // its bytes
};

TEST_F(SmtpTest, SendsWithTheAccountOrSaysWhyNot) {
  struct Case {
    const char* what;
    const char* server;
    Security security;
    std::function<void(SmtpAccount&)> change;
    const char* to;
    Failure failure;    // None: the server takes the message
    bool authSeen;      // the server saw an AUTH command
  } cases[] = {
      {"STARTTLS and the right password", "starttls", Security::StartTls, [](SmtpAccount&) {}, "bor@localhost",
       Failure::None, true},
      {"TLS from the first byte", "tls", Security::Tls, [](SmtpAccount&) {}, "bor@localhost", Failure::None, true},
      {"wrong password", "starttls", Security::StartTls, [](SmtpAccount& a) { a.password = "napacno"; },
       "bor@localhost", MailFailure::LoginRefused, true},
      {"certificate of an unknown CA", "starttls", Security::StartTls, [](SmtpAccount& a) { a.caFile.clear(); },
       "bor@localhost", MailFailure::CertificateUntrusted, false},
      {"the same over TLS", "tls", Security::Tls, [](SmtpAccount& a) { a.caFile.clear(); }, "bor@localhost",
       MailFailure::CertificateUntrusted, false},
      {"recipient refused", "starttls", Security::StartTls, [](SmtpAccount&) {}, "nikogar@localhost",
       MailFailure::RecipientRefused, true},
      {"connection dropped after DATA", "starttls", Security::StartTls, [](SmtpAccount&) {}, "padec@localhost",
       MailFailure::ConnectionDropped, true},
      {"server silent", "silent", Security::StartTls, [](SmtpAccount&) {}, "bor@localhost", MailFailure::MailTimedOut,
       false},
      {"nothing listens", "closed", Security::StartTls, [](SmtpAccount&) {}, "bor@localhost",
       MailFailure::ServerUnreachable, false},
      {"password over no encryption", "starttls", Security::None, [](SmtpAccount&) {}, "bor@localhost",
       MailFailure::PasswordNeedsEncryption, false},
      {"extra CA file that holds none", "starttls", Security::StartTls,
       [&](SmtpAccount& a) { a.caFile = picture; }, "bor@localhost",
       MailFailure::CaFileUnreadable, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SmtpAccount a = account(c.server, c.security);
    c.change(a);
    const size_t eventsBefore = server->events().size();
    const auto started = std::chrono::steady_clock::now();
    const Result result = send(a, c.to, "Srečno, Bor!\nTvoja Špela");

    EXPECT_EQ(result.failure, c.failure) << notSentInSlovenian(result);
    EXPECT_LT(std::chrono::steady_clock::now() - started, kTimeout + 3s);
    if (!result) {
      EXPECT_THAT(notSentInSlovenian(result), ::testing::StartsWith("Voščilo ni poslano: "));
    }
    std::vector<nlohmann::json> events = server->events();
    events.erase(events.begin(), events.begin() + eventsBefore);
    const bool authSeen = std::any_of(events.begin(), events.end(), [](auto& e) { return e["event"] == "AUTH"; });
    EXPECT_EQ(authSeen, c.authSeen);
    const auto taken = std::find_if(events.begin(), events.end(), [](auto& e) { return e["event"] == "message"; });
    ASSERT_EQ(taken != events.end(), c.failure == Failure::None);
    if (taken == events.end()) continue;

    // What arrived is what was sent: envelope, headers, text and picture, byte for byte.
    EXPECT_EQ((*taken)["mail_from"], "spela@example.si");
    EXPECT_EQ((*taken)["rcpt_tos"], nlohmann::json::array({c.to}));
    const std::string raw = readFile((*taken)["path"].get<std::string>());
    const test::ReadMail mail = test::readMail(raw);
    EXPECT_TRUE(isAscii(mail.headers)) << mail.headers;  // with or without SMTPUTF8
    EXPECT_EQ(mail.from, kSender);
    EXPECT_EQ(mail.to, c.to);
    EXPECT_THAT("\r\n" + mail.headers, HasSubstr(std::string("\r\nTo: ") + c.to + "\r\n"));
    EXPECT_EQ(mail.subject, "voscilo");
    EXPECT_EQ(mail.body, "Srečno, Bor!\r\nTvoja Špela");
    EXPECT_TRUE(mail.attachments.empty());
    ASSERT_EQ(mail.shown.size(), 1u);
    EXPECT_TRUE(test::decodedPicture(mail.shown[0].second) == test::decodedPicture(bitmap))
        << "the picture differs from the saved bitmap";
  }
}

bool authSeenSince(const test::SmtpServer& server, size_t eventsBefore) {
  const std::vector<nlohmann::json> events = server.events();
  return std::any_of(events.begin() + eventsBefore, events.end(), [](auto& e) { return e["event"] == "AUTH"; });
}

// Servers that would hold a send for long, or fill the memory, are left
// early with words that say why: one that trickles a byte now and then
// meets the whole send's deadline, an endless greeting the cap of a reply,
// and a port that speaks the other kind of security says which it wants.
TEST_F(SmtpTest, ServersThatWouldHoldTheSendAreLeftEarly) {
  const SendLimits limits{.timeout = 10s, .deadline = 3s};
  const struct {
    const char* what;
    const char* server;
    Security security;
    Failure failure;
    const char* said;
  } cases[] = {
      {"a byte every half second", "trickle", Security::StartTls, MailFailure::MailDeadlinePassed, "after 3 s"},
      {"an endless greeting", "endless", Security::StartTls, MailFailure::ServerReplyTooLong, "a line over 64 KB"},
      {"an endless greeting over TLS", "endless tls", Security::Tls, MailFailure::ServerReplyTooLong, "over 1 MB"},
      {"STARTTLS to a port of TLS from the first byte", "tls", Security::StartTls, MailFailure::PortExpectsOtherSecurity,
       "expects security=tls"},
      {"no encryption to a port of TLS", "tls", Security::None, MailFailure::PortExpectsOtherSecurity,
       "expects security=tls"},
      {"TLS to a port of STARTTLS", "starttls", Security::Tls, MailFailure::PortExpectsOtherSecurity,
       "expects security=starttls"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SmtpAccount a = account(c.server, c.security);
    if (c.security == Security::None) a.user.clear();
    const size_t eventsBefore = server->events().size();
    const auto started = std::chrono::steady_clock::now();
    const Result result = send(a, "bor@localhost", "Srečno!", limits);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 8s);
    EXPECT_EQ(result.failure, c.failure) << reasonInEnglish(result);
    EXPECT_THAT(reasonInEnglish(result), HasSubstr(c.said));
    EXPECT_FALSE(authSeenSince(*server, eventsBefore));
  }
}

// A cancel (the window's flag, or the command line's signal handler) ends a
// send that waits for a silent server within a moment, at the greeting or
// in the TLS handshake.
TEST_F(SmtpTest, ACancelEndsASendAtOnce) {
  std::atomic<bool> cancelled = false;
  volatile std::sig_atomic_t signalled = 0;
  const struct {
    const char* what;
    Security security;
    SendLimits limits;
    std::function<void()> cancel;
  } cases[] = {
      {"the window's cancel, at the greeting", Security::StartTls, {.timeout = 60s, .cancelled = &cancelled},
       [&] { cancelled = true; }},
      {"a signal, in the TLS handshake", Security::Tls, {.timeout = 60s, .stopSignal = &signalled},
       [&] { signalled = 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cancelled = false;
    signalled = 0;
    std::thread canceller([&] {
      std::this_thread::sleep_for(1500ms);
      c.cancel();
    });
    const auto started = std::chrono::steady_clock::now();
    const Result result = send(account("silent", c.security), "bor@localhost", "Srečno!", c.limits);
    const auto took = std::chrono::steady_clock::now() - started;
    canceller.join();
    EXPECT_EQ(result.failure, MailFailure::MailCancelled) << reasonInEnglish(result);
    EXPECT_LT(took, 1500ms + 2s);
  }
}

// A chain the server presents is checked in full before the password goes:
// forgeries that copy a trusted CA's name, made with throwaway keys, are
// refused whether the CA is the account's own CA file or the system's, over
// STARTTLS and TLS, and the server never sees AUTH.
TEST_F(SmtpTest, OnlyAChainThatLeadsToATrustedCaGetsThePassword) {
  const struct {
    const char* chain;  // as tests/support/smtp_server.py names it
    bool trusted;
    const char* why;  // GnuTLS's words, in part
  } chains[] = {
      {"valid", true, ""},
      {"valid via an intermediate", true, ""},
      {"naming the CA, signed by another key", false, "signature"},
      {"naming the intermediate, signed by another key", false, "signature"},
      {"signed by a certificate that is no CA", false, "not a CA"},
      {"another host's", false, "name in the certificate does not match"},
  };
  const struct {
    const char* what;
    std::function<void(SmtpAccount&)> trust;
  } trusts[] = {
      {"the CA in the account's CA file", [&](SmtpAccount& a) { a.systemCaFolder = (folder / "none").string(); }},
      {"the CA in the system's store", [&](SmtpAccount& a) { a.caFile.clear(), a.systemCaFolder = server->systemCaFolder(); }},
  };
  for (const auto& chain : chains)
    for (const auto& trust : trusts)
      for (const auto& [serverKind, security] : {std::pair{"starttls", Security::StartTls}, std::pair{"tls", Security::Tls}}) {
        SCOPED_TRACE(std::string(chain.chain) + ", " + trust.what + ", " + serverKind);
        SmtpAccount a = account("starttls", security);
        a.port = server->chainPort(chain.chain, serverKind);
        trust.trust(a);
        const size_t eventsBefore = server->events().size();
        const Result result = send(a, "bor@localhost", "Srečno!");

        EXPECT_EQ(authSeenSince(*server, eventsBefore), chain.trusted);
        if (chain.trusted) {
          EXPECT_TRUE(result) << reasonInEnglish(result);
          continue;
        }
        EXPECT_EQ(result.failure, MailFailure::CertificateUntrusted) << reasonInEnglish(result);
        EXPECT_THAT(reasonInEnglish(result), HasSubstr(chain.why));
      }
}

}  // namespace
}  // namespace lumora
