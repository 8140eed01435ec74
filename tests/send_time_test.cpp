// --send-at's time: a date and a time of day in local time, a zone of the
// IANA database or at an offset, read as one instant; the nights the clocks
// change; what is no time, or in no known zone; and the words said while a
// mail waits for it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "commands/CommandFailures.h"
#include "commands/Messages.h"
#include "commands/SendTime.h"
#include "commands/SendWait.h"
#include "mail/MailFailures.h"

namespace lumora {
namespace {

using namespace std::chrono;

// Builds a UTC instant from calendar fields, with seconds defaulting to zero. For example,
// utc(2026, 12, 31, 23, 0) is the instant written locally as 2027-01-01 00:00 at +01:00.
sys_seconds utc(int y, unsigned m, unsigned d, int h, int mi, int s = 0) {
  return sys_days(year(y) / month(m) / day(d)) + hours(h) + minutes(mi) + seconds(s);
}

// The zone most cases pass to parseSendTime as the machine's local zone. Some cases pass it in the
// other forms TZ can take instead: with a leading colon, as a zone file path, or empty.
constexpr const char* kLjubljana = "Europe/Ljubljana";

// In each case, a time named in the text wins over the local zone, and a bare date and time is
// read in the local zone. The shown text adds "(zone)" only when a zone was named or taken as the
// local one; a plain offset or Z shows the offset alone. A named zone in any case is shown with
// its canonical spelling.
TEST(SendTime, ReadsLocalTimeZonesAndOffsets) {
  const struct {
    const char* what;
    const char* text;
    const char* localZone;
    sys_seconds instant;
    const char* shown;
  } cases[] = {
      {"local time", "2027-01-01 00:00", kLjubljana, utc(2026, 12, 31, 23, 0), "2027-01-01 00:00 +01:00 (Europe/Ljubljana)"},
      {"seconds, summer time", "2027-07-01 12:00:30", kLjubljana, utc(2027, 7, 1, 10, 0, 30),
       "2027-07-01 12:00:30 +02:00 (Europe/Ljubljana)"},
      {"a zone", "2027-01-01 00:00 America/New_York", kLjubljana, utc(2027, 1, 1, 5, 0),
       "2027-01-01 00:00 -05:00 (America/New_York)"},
      {"a zone in other case", "2027-01-01 00:00 europe/ljubljana", "UTC", utc(2026, 12, 31, 23, 0),
       "2027-01-01 00:00 +01:00 (Europe/Ljubljana)"},
      {"UTC", "2027-01-01 00:00  UTC", kLjubljana, utc(2027, 1, 1, 0, 0), "2027-01-01 00:00 +00:00 (UTC)"},
      {"an offset", "2027-01-01 00:00 +01:00", "UTC", utc(2026, 12, 31, 23, 0), "2027-01-01 00:00 +01:00"},
      {"ISO 8601", "2027-01-01T00:00-05:30", kLjubljana, utc(2027, 1, 1, 5, 30), "2027-01-01 00:00 -05:30"},
      {"Z", "2027-01-01 00:00Z", kLjubljana, utc(2027, 1, 1, 0, 0), "2027-01-01 00:00 +00:00"},
      // Clocks put forward from 02:00 to 03:00: 02:30 is read with the offset before, so it is 03:30.
      {"skipped by summer time", "2027-03-28 02:30", kLjubljana, utc(2027, 3, 28, 1, 30),
       "2027-03-28 03:30 +02:00 (Europe/Ljubljana)"},
      // Clocks put back from 03:00 to 02:00: 02:30 comes twice, and the first is meant.
      {"twice at the end of summer time", "2027-10-31 02:30", kLjubljana, utc(2027, 10, 31, 0, 30),
       "2027-10-31 02:30 +02:00 (Europe/Ljubljana)"},
      {"just after it", "2027-10-31 03:00", kLjubljana, utc(2027, 10, 31, 2, 0), "2027-10-31 03:00 +01:00 (Europe/Ljubljana)"},
      // The local zone as TZ gives it.
      {"TZ with a colon", "2027-01-01 00:00", ":Europe/Ljubljana", utc(2026, 12, 31, 23, 0),
       "2027-01-01 00:00 +01:00 (Europe/Ljubljana)"},
      {"TZ a zone file", "2027-01-01 00:00", "/usr/share/zoneinfo/Europe/Ljubljana", utc(2026, 12, 31, 23, 0),
       "2027-01-01 00:00 +01:00 (Europe/Ljubljana)"},
      {"TZ empty: UTC", "2027-01-01 00:00", "", utc(2027, 1, 1, 0, 0), "2027-01-01 00:00 +00:00 (UTC)"},
  };
  // In the skipped hour, 02:30 at the earlier +01:00 is 01:30 UTC, which is shown as 03:30 +02:00.
  // In the doubled hour, the earlier +02:00 reading gives 00:30 UTC.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SendTime time;
    // Result converts to true on success. On failure, the same text is parsed a second time only
    // to put its English reason in the message.
    ASSERT_TRUE(parseSendTime(c.text, c.localZone, time)) << reasonInEnglish(parseSendTime(c.text, c.localZone, time));
    EXPECT_EQ(time.instant, c.instant);
    EXPECT_EQ(time.shown, c.shown);
  }
}

// Details echo the refused text for a malformed time but name only the zone for an unknown one.
// The over-long text of 217 characters is echoed only as its first 100.
TEST(SendTime, RefusesWhatIsNoTimeAndZonesNoOneKnows) {
  const std::string tooLong = "2027-01-01 00:00 " + std::string(200, 'A');
  const struct {
    std::string text;
    const char* localZone;
    Failure failure;
    std::string details;
  } cases[] = {
      {"", kLjubljana, CommandFailure::SendTimeMalformed, ""},
      {"tomorrow", kLjubljana, CommandFailure::SendTimeMalformed, "tomorrow"},
      {"2027-01-01", kLjubljana, CommandFailure::SendTimeMalformed, "2027-01-01"},
      {"2027-1-1 0:00", kLjubljana, CommandFailure::SendTimeMalformed, "2027-1-1 0:00"},
      {" 2027-01-01 00:00", kLjubljana, CommandFailure::SendTimeMalformed, " 2027-01-01 00:00"},
      {"2027-02-29 12:00", kLjubljana, CommandFailure::SendTimeMalformed, "2027-02-29 12:00"},  // no leap year
      {"2027-01-01 24:00", kLjubljana, CommandFailure::SendTimeMalformed, "2027-01-01 24:00"},
      {"2027-01-01 12:60", kLjubljana, CommandFailure::SendTimeMalformed, "2027-01-01 12:60"},
      {"2027-01-01 12:00:60", kLjubljana, CommandFailure::SendTimeMalformed, "2027-01-01 12:00:60"},
      {"2027-01-01 12:00 +1", kLjubljana, CommandFailure::SendTimeMalformed, "2027-01-01 12:00 +1"},
      {"2027-01-01 12:00 +15:00", kLjubljana, CommandFailure::SendTimeMalformed, "2027-01-01 12:00 +15:00"},
      {"2027-01-01 12:00Europe/Ljubljana", kLjubljana, CommandFailure::SendTimeMalformed, "2027-01-01 12:00Europe/Ljubljana"},
      {"2027-01-01 12:00 Europe/Ljubljana x", kLjubljana, CommandFailure::SendTimeMalformed,
       "2027-01-01 12:00 Europe/Ljubljana x"},
      {tooLong, kLjubljana, CommandFailure::SendTimeMalformed, tooLong.substr(0, 100)},
      {"2027-01-01 12:00 Europe/Atlantis", kLjubljana, CommandFailure::SendTimeUnknownZone, "Europe/Atlantis"},
      {"2027-01-01 12:00 ../../etc/passwd", kLjubljana, CommandFailure::SendTimeUnknownZone, "../../etc/passwd"},
      {"2027-01-01 12:00", "Nowhere/Else", CommandFailure::SendTimeUnknownZone, "Nowhere/Else"},
      {"2027-01-01 12:00", "CET-1CEST,M3.5.0,M10.5.0/3", CommandFailure::SendTimeUnknownZone, "CET-1CEST,M3.5.0,M10.5.0/3"},
  };
  // A path-shaped zone is reported as an unknown zone rather than as malformed text. A POSIX rule
  // string given as the local zone is refused the same way, as an unknown zone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SendTime time;
    const Result parsed = parseSendTime(c.text, c.localZone, time);
    EXPECT_EQ(parsed.failure, c.failure);
    EXPECT_EQ(parsed.details, c.details);
  }
}

// Only an instant strictly before the send time counts as ahead. One second before 23:00 UTC
// passes; exactly 23:00 and any later instant give SendTimePassed. The reason quotes the shown
// text, which carries no zone name here because an offset was given.
TEST(SendTime, OnlyATimeStillToComeIsAhead) {
  SendTime time;
  ASSERT_TRUE(parseSendTime("2027-01-01 00:00 +01:00", "UTC", time));
  EXPECT_TRUE(checkSendTimeAhead(time, utc(2026, 12, 31, 22, 59, 59)));
  for (const sys_seconds now : {utc(2026, 12, 31, 23, 0), utc(2027, 6, 1, 0, 0)}) {
    const Result passed = checkSendTimeAhead(time, now);
    EXPECT_EQ(passed.failure, CommandFailure::SendTimePassed);
    EXPECT_EQ(reasonInEnglish(passed), "the time to send, 2027-01-01 00:00 +01:00, has passed");
    EXPECT_EQ(reasonInSlovenian(passed), "čas pošiljanja, 2027-01-01 00:00 +01:00, je že mimo");
  }
}

// What is said while a mail waits: the time left to the minute (rounded
// up), under a minute to the second.
TEST(SendTime, TheWaitSaysHowLongIsLeft) {
  // Whole minutes and seconds stay as they are, but 2 h 4 min 10 s rounds up to 2 h 5 min. As
  // these cases show, a zero unit is left out (24 h 5 min is "1 d 5 min"), and 50 h is given as "2
  // d 2 h".
  EXPECT_EQ(timeLeftWords(seconds(45)), "45 s");
  EXPECT_EQ(timeLeftWords(minutes(1)), "1 min");
  EXPECT_EQ(timeLeftWords(hours(2) + minutes(4) + seconds(10)), "2 h 5 min");
  EXPECT_EQ(timeLeftWords(hours(24) + minutes(5)), "1 d 5 min");
  EXPECT_EQ(timeLeftWords(hours(50)), "2 d 2 h");
  const std::string when = "2027-01-01 00:00 +01:00 (Europe/Ljubljana)";
  EXPECT_EQ(waitingToSendInEnglish(when, hours(3)),
            "everything is ready; sending at 2027-01-01 00:00 +01:00 (Europe/Ljubljana), in 3 h");
  EXPECT_EQ(waitingToSendInSlovenian(when, hours(3)),
            "vse je pripravljeno; pošiljanje ob 2027-01-01 00:00 +01:00 (Europe/Ljubljana), čez 3 h");
  EXPECT_EQ(sendingInEnglish(minutes(59)), "sending in 59 min");
  EXPECT_EQ(sendingInSlovenian(minutes(59)), "pošiljanje čez 59 min");
  EXPECT_EQ(sendingNowInEnglish(when), "the time to send, 2027-01-01 00:00 +01:00 (Europe/Ljubljana), has come: sending");
  EXPECT_EQ(sendingNowInSlovenian(when), "čas pošiljanja, 2027-01-01 00:00 +01:00 (Europe/Ljubljana), je tu: pošiljam");
}

// A time already come (a run started again after it) sends at once; a stop
// asked for while the mail was made ready ends the wait before a word.
TEST(SendWait, ATimeComeSendsAtOnceAndAStopBeforeSaysNothing) {
  // A time long past, standing for a run started again after its time has come.
  SendTime past;
  ASSERT_TRUE(parseSendTime("2020-01-01 00:00 +01:00", "UTC", past));
  std::vector<std::string> said;
  const auto say = [&](const std::string& line) { said.push_back(line); };
  // go and stop are the flag waitToSend reads: 0 lets the wait run, while 1 asks it to end. They
  // are volatile sig_atomic_t, the type a signal handler may write.
  const volatile std::sig_atomic_t go = 0, stop = 1;
  // A time already come returns success at once, after exactly one line, the "has come" words.
  EXPECT_TRUE(waitToSend(past, go, say));
  EXPECT_EQ(said, std::vector<std::string>{"the time to send, 2020-01-01 00:00 +01:00, has come: sending"});

  said.clear();
  // The copy keeps past's shown text and moves only the instant an hour ahead. With stop already
  // 1, the wait must end as MailCancelled before it says anything.
  SendTime ahead = past;
  ahead.instant = floor<seconds>(system_clock::now()) + hours(1);
  EXPECT_EQ(waitToSend(ahead, stop, say).failure, MailFailure::MailCancelled);
  EXPECT_TRUE(said.empty());
}

}  // namespace
}  // namespace lumora
