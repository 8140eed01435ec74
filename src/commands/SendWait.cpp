#include "commands/SendWait.h"

#include <time.h>

#include <algorithm>
#include <chrono>

#include "commands/Messages.h"
#include "mail/MailFailures.h"

namespace lumora {

namespace {

using namespace std::chrono;
using SystemTime = time_point<system_clock, nanoseconds>;

// A signal wakes the wait at once; this bounds one that comes just before it sleeps.
constexpr milliseconds kLongestSleep(500);

// How often the time left is said: the nearer the time, the more often.
seconds reportStep(seconds left) {
  if (left <= hours(1)) return minutes(1);
  if (left <= hours(24)) return hours(1);
  return hours(24);
}

// Sleeps until `until` by the system's clock, or shorter: a signal, kLongestSleep.
void sleepUntil(SystemTime until) {
  const SystemTime end = std::min(until, SystemTime(system_clock::now()) + kLongestSleep);
  const auto since = end.time_since_epoch();
  const timespec at{static_cast<time_t>(duration_cast<seconds>(since).count()),
                    static_cast<long>((since % seconds(1)).count())};
  ::clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &at, nullptr);
}

}  // namespace

Result waitToSend(const SendTime& time, const volatile std::sig_atomic_t& stop,
                  const std::function<void(const std::string&)>& say) {
  const SystemTime when(time.instant);
  if (stop) return failed(MailFailure::MailCancelled);  // stopped while the mail was made ready
  if (const SystemTime now = system_clock::now(); now < when) say(waitingToSendInEnglish(time.shown, ceil<seconds>(when - now)));
  while (!stop) {
    const SystemTime now = system_clock::now();
    if (now >= when) {
      say(sendingNowInEnglish(time.shown));
      return {};
    }
    // The next whole step of time left below what is left now.
    const seconds left = ceil<seconds>(when - now), step = reportStep(left);
    const seconds nextReport = (left - seconds(1)) / step * step;
    sleepUntil(when - nextReport);
    if (!stop && nextReport > seconds(0) && system_clock::now() >= when - nextReport) say(sendingInEnglish(nextReport));
  }
  return failed(MailFailure::MailCancelled);
}

}  // namespace lumora
