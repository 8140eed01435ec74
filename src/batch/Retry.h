// A mail merge's second chances: a mail the server turned down for now (a
// 4xx reply, a connection refused or dropped, a server silent) is tried
// again after a wait that doubles each time; a refusal for good (5xx) is not.
#pragma once

#include <chrono>

#include "platform/Result.h"

namespace lumora {

struct RetryPlan {
  int retries = 3;  // tries after the first; 0: none
  // Before the first retry; each next waits twice as long (45 s: 45, 90 and 180 s, about five minutes in all).
  std::chrono::milliseconds firstWait = std::chrono::seconds(45);
};

// The wait before retry `retry` (from 1) of the plan.
std::chrono::milliseconds waitBeforeRetry(const RetryPlan& plan, int retry);

// True for a failed send that may pass within minutes: a 4xx reply, the
// server unreachable, the connection dropped, the server silent. A send the
// user cancelled is no such failure.
bool isTemporary(const Result& sent);

// True when the server may have taken the mail although the send failed:
// the line lost, or the server silent, perhaps after the whole message.
bool mayHaveTaken(const Result& sent);

}  // namespace lumora
