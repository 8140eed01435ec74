// lumora-render's exit statuses, for the scripts and the cluster engines that
// act on them: a Kubernetes Job's podFailurePolicy retries 75 and gives up on
// 1 and 2; GNU parallel's --resume-failed runs again whatever did not end in 0.
#pragma once

#include "platform/Result.h"

namespace lumora {

struct ExitStatus {
  static constexpr int Done = 0;        // every row done, or sent
  static constexpr int Failed = 1;      // a row (or the greeting) failed for good: a bad name, a refused address
  static constexpr int Unusable = 2;    // the command line or the list cannot be used
  static constexpr int TryAgain = 75;   // EX_TEMPFAIL: a rerun may succeed
};

// True for a failure a later run may not meet: the mail server unreachable,
// silent or answering 4xx, the disk full, the run ended by a signal. It or
// any failure that brought it about counts.
bool mayPassLater(const Result& outcome);

// ExitStatus::TryAgain when the failure may pass later, else `otherwise`.
int exitStatusOf(const Result& outcome, int otherwise);

}  // namespace lumora
