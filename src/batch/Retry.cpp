/*
 * Decides which failed mail sends are tried again and how long to wait first, the wait doubling
 * with each retry from the plan's first wait.
 */
#include "batch/Retry.h"

#include "commands/ExitStatus.h"
#include "mail/MailFailures.h"

namespace lumora {

std::chrono::milliseconds waitBeforeRetry(const RetryPlan& plan, int retry) {
  // Doubled once per retry past the first: with 45 s, retry 3 gives 45, 90, then 180 s; retry 1 or
  // less returns firstWait unchanged.
  std::chrono::milliseconds wait = plan.firstWait;
  for (int k = 1; k < retry; ++k) wait *= 2;
  return wait;
}

bool isTemporary(const Result& sent) {
  // A success or a cancelled send is never temporary, whatever mayPassLater says of it.
  if (sent || sent.failure == MailFailure::MailCancelled) return false;
  return mayPassLater(sent);
}

bool mayHaveTaken(const Result& sent) {
  return sent.failure == MailFailure::ConnectionDropped || sent.failure == MailFailure::MailTimedOut ||
         sent.failure == MailFailure::MailDeadlinePassed;
}

}  // namespace lumora
