// Where sendMail hands a finished mail: the user's own account (SMTP), the
// desktop's mail program, or the machine's mail system (sendmail). Each route
// gives an answer within its time limit and stops early when asked to.
#pragma once

#include <atomic>
#include <chrono>
#include <csignal>

#include "mail/MimeMessage.h"
#include "platform/Result.h"

namespace lumora {

// How long a route may wait for its peer, and flags that ask it to stop
// (the window sets one when the program ends during a send, the command
// line's SIGINT and SIGTERM handlers another).
struct SendLimits {
  std::chrono::milliseconds timeout = std::chrono::seconds(60);  // of silence
  const std::atomic<bool>* cancelled = nullptr;                   // none: never cancelled
  // The account's server: the longest one send may take, however often the server says a word.
  std::chrono::milliseconds deadline = std::chrono::minutes(5);
  const volatile std::sig_atomic_t* stopSignal = nullptr;  // set by a signal handler; none: no signal stops it

  bool cancelRequested() const { return (cancelled && cancelled->load()) || (stopSignal && *stopSignal); }
};

class MailRoute {
 public:
  virtual ~MailRoute() = default;
  // Delivers the mail once, never twice; ok only when the peer took it.
  virtual Result deliver(const OutgoingMail& mail) = 0;
};

}  // namespace lumora
