// SIGINT and SIGTERM as a request to stop: while a StopSignals lives they set
// a flag that the long operations look at (a batch between greetings, a mail
// being sent) instead of ending the process, so that a command can tidy up
// and say what it did before it ends.
#pragma once

#include <csignal>

namespace lumora {

// Set by SIGINT or SIGTERM while a StopSignals lives; cleared when one is made.
extern volatile std::sig_atomic_t stopRequested;

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();  // the signals' earlier handlers again
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct sigaction interrupt_ {}, terminate_ {};
};

}  // namespace lumora
