// lumora-render --send-at against a real SMTP server on 127.0.0.1: the
// greeting (or a list's pictures) made and checked first, the mail taken no
// earlier than its time; a time that cannot be used refused with nothing
// sent; runs stopped or killed around the time and started again mail each
// friend once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "batch/Results.h"
#include "support/MailAccountTest.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;
using ::testing::HasSubstr;
using ::testing::Not;

// A file's time comes from a clock that may lag the system's by a tick.
constexpr auto kFileClockLag = std::chrono::milliseconds(20);

// A whole second, `ahead` seconds from now or more.
Clock::time_point secondsAhead(int ahead) {
  return std::chrono::ceil<std::chrono::seconds>(Clock::now()) + std::chrono::seconds(ahead);
}

// "2027-01-01 00:00:05" in this machine's local time (as TZ has it, which lumora-render inherits).
std::string localText(Clock::time_point t) {
  const time_t seconds = Clock::to_time_t(t);
  tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  strftime(text, sizeof text, "%F %T", &local);
  return text;
}

std::string utcText(Clock::time_point t) {
  const time_t seconds = Clock::to_time_t(t);
  tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  strftime(text, sizeof text, "%F %T UTC", &utc);
  return text;
}

// When the server wrote a mail it took into its folder.
Clock::time_point takenAt(const nlohmann::json& message) {
  struct stat file {};
  ::stat(message["path"].get<std::string>().c_str(), &file);
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(file.st_mtim.tv_sec) +
                                                                       std::chrono::nanoseconds(file.st_mtim.tv_nsec)));
}

using test::eventually;
using test::exitCodeOf;
using test::startRender;

class ScheduledSendTest : public test::MailAccountTest {
 protected:
  void SetUp() override {
    test::MailAccountTest::SetUp();
    if (IsSkipped()) return;
    writePassword("skrivnost\n", fs::perms::owner_read | fs::perms::owner_write);
    test::writeFile(dir_ / "friends.csv", "name,email\nAna,ana@localhost\nBojan,bojan@localhost\nCvetka,cvetka@localhost\n");
  }

  std::string single() const {
    return "--friend Bor --own Ana --send-to bor@localhost --password-file " + path("password");
  }
  std::string list() const { return "--list " + path("friends.csv") + " --own Bo --out-dir " + path("out") + " --message Srečno"; }

  std::vector<ResultRow> results() const { return parseResults(test::readFile(dir_ / "out" / "results.csv")).rows; }

  std::vector<std::string> recipients() const {
    std::vector<std::string> all;
    for (const nlohmann::json& m : messages())
      for (const auto& to : m["rcpt_tos"]) all.push_back(to.get<std::string>());
    return all;
  }
};

TEST_F(ScheduledSendTest, ASingleGreetingIsMailedAtItsTimeNotBefore) {
  const Clock::time_point at = secondsAhead(3);
  const test::RenderRun run = render(single() + " --send-at " + test::shellQuoted(localText(at)));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<nlohmann::json> taken = messages();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_GE(takenAt(taken[0]) + kFileClockLag, at);
  // Shown to the minute when the seconds are 00.
  EXPECT_THAT(run.err, HasSubstr("lumora-render: everything is ready; sending at " + localText(at).substr(0, 16)));
  EXPECT_THAT(run.err, HasSubstr("has come: sending\n"));
}

// SIGINT in the wait ends the command at once, as an interruption a rerun may finish.
TEST_F(ScheduledSendTest, SigintInTheWaitEndsItWithNothingSent) {
  const pid_t run = startRender(single() + " --send-at " + test::shellQuoted(localText(secondsAhead(60))), dir_ / "run.err");
  ASSERT_TRUE(eventually([&] { return test::readFile(dir_ / "run.err").find("everything is ready") != std::string::npos; }));
  const Clock::time_point signalled = Clock::now();
  ::kill(run, SIGINT);
  EXPECT_EQ(exitCodeOf(run), 75);
  EXPECT_LT(Clock::now() - signalled, std::chrono::seconds(2));
  EXPECT_THAT(test::readFile(dir_ / "run.err"), HasSubstr("\nlumora-render: not sent: sending was cancelled\n"));
  EXPECT_TRUE(messages().empty());
}

// A time past, malformed or in no known zone, or one with nothing to send,
// is a command line that cannot be used: one line, exit 2, nothing made or sent.
TEST_F(ScheduledSendTest, ATimeThatCannotBeUsedIsRefusedWithNothingSent) {
  const std::string past = test::shellQuoted(localText(Clock::now() - std::chrono::minutes(1)));
  const std::string ahead = test::shellQuoted(localText(secondsAhead(60)));
  const std::string send = " --send --password-file " + path("password");
  const struct {
    std::string args;
    const char* said;
  } cases[] = {
      {single() + " --send-at " + past, "has passed"},
      {list() + send + " --send-at " + past, "has passed"},
      {single() + " --send-at '2030-13-01 00:00'", "\"2030-13-01 00:00\" is no time to send at"},
      {list() + send + " --send-at tomorrow", "\"tomorrow\" is no time to send at"},
      {single() + " --send-at '2030-01-01 00:00 Europe/Atlantis'", "the time zone \"Europe/Atlantis\" is unknown"},
      {list() + send + " --send-at '2030-01-01 00:00 Mars/Olympus'", "the time zone \"Mars/Olympus\" is unknown"},
      {list() + " --send-at " + ahead, "--send-at needs --send-to, or --list and --send"},
      {"--friend Bor --own Ana --out " + path("bor.png") + " --send-at " + ahead, "--send-at needs --send-to"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const test::RenderRun run = render(c.args);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_THAT(run.err, HasSubstr(c.said));
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  EXPECT_FALSE(fs::exists(dir_ / "out"));
  EXPECT_FALSE(fs::exists(dir_ / "bor.png"));
  EXPECT_TRUE(messages().empty());
}

// Stopped in the wait: at once, nothing sent. Started again before the
// time: it waits again. Killed after its first mail and started again after
// the time: the rest go at once, and each friend has one mail.
TEST_F(ScheduledSendTest, RunsStoppedOrKilledAroundTheTimeMailEachFriendOnce) {
  ASSERT_EQ(render(list() + " --quiet").exitCode, 0);  // the pictures, in a dry run: the runs below wait at once
  const Clock::time_point at = secondsAhead(5);
  const std::string send = list() + " --send --per-minute 60 --password-file " + path("password") + " --send-at " +
                           test::shellQuoted(utcText(at));

  const pid_t stopped = startRender(send, dir_ / "stopped.err");
  ASSERT_TRUE(eventually([&] { return test::readFile(dir_ / "stopped.err").find("everything is ready") != std::string::npos; }));
  const Clock::time_point signalled = Clock::now();
  ::kill(stopped, SIGTERM);
  EXPECT_EQ(exitCodeOf(stopped), 75);  // a rerun may send them
  EXPECT_LT(Clock::now() - signalled, std::chrono::seconds(2));
  ASSERT_LT(Clock::now(), at);
  std::vector<ResultRow> rows = results();
  ASSERT_EQ(rows.size(), 3u);
  for (const ResultRow& row : rows) EXPECT_EQ(statusText(row.status), "not sent yet") << row.name;
  EXPECT_TRUE(messages().empty());

  const pid_t killed = startRender(send, dir_ / "killed.err");
  ASSERT_TRUE(eventually([&] {
    rows = results();
    return rows.size() == 3 && statusText(rows[0].status) == "sent";
  })) << test::readFile(dir_ / "killed.err");
  ::kill(killed, SIGKILL);  // a minute per 60 mails: the next is a second away
  exitCodeOf(killed);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_GE(takenAt(messages()[0]) + kFileClockLag, at);

  const test::RenderRun rest = render(send);
  EXPECT_EQ(rest.exitCode, 0) << rest.err;
  EXPECT_THAT(rest.err, Not(HasSubstr("everything is ready")));
  EXPECT_THAT(rest.err, HasSubstr("has come: sending"));
  EXPECT_THAT(recipients(), ::testing::UnorderedElementsAre("ana@localhost", "bojan@localhost", "cvetka@localhost"));
  for (const ResultRow& row : results()) EXPECT_EQ(statusText(row.status), "sent") << row.name;
}

}  // namespace
}  // namespace lumora
