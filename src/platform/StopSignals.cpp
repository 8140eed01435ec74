/*
 * Installs, for SIGINT and SIGTERM, a handler that only sets stopRequested, keeping the earlier
 * handlers in the object and putting them back when it is destroyed.
 */
#include "platform/StopSignals.h"

namespace lumora {

volatile std::sig_atomic_t stopRequested = 0;

namespace {

void requestStop(int) { stopRequested = 1; }

}  // namespace

StopSignals::StopSignals() {
  // Cleared first, so that a stop caught under an earlier StopSignals does not end this one's
  // work.
  stopRequested = 0;
  struct sigaction action {};
  action.sa_handler = requestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &interrupt_);
  sigaction(SIGTERM, &action, &terminate_);
}

StopSignals::~StopSignals() {
  sigaction(SIGINT, &interrupt_, nullptr);
  sigaction(SIGTERM, &terminate_, nullptr);
}

}  // namespace lumora
