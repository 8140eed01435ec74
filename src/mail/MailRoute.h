// Where "send" hands a finished mail: the user's own account (SMTP), the
// desktop's mail program, or the machine's mail system (sendmail). Each route
// gives an answer within its time limit and stops early when asked to.
#pragma once

#include <atomic>
#include <chrono>

#include "mail/MimeMessage.h"
#include "platform/Result.h"

namespace lumora {

// How long a route may wait for its peer, and a flag that asks it to stop
// (the window sets it when the program ends during a send).
struct SendLimits {
  std::chrono::milliseconds timeout = std::chrono::seconds(60);
  const std::atomic<bool>* cancelled = nullptr;  // none: never cancelled

  bool cancelRequested() const { return cancelled && cancelled->load(); }
};

class MailRoute {
 public:
  virtual ~MailRoute() = default;
  // Delivers the mail once, never twice; ok only when the peer took it.
  virtual Result deliver(const OutgoingMail& mail) = 0;
};

}  // namespace lumora
