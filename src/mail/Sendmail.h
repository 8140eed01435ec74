// Handing a finished message to the machine's mail system.
#pragma once

#include <chrono>
#include <string>

#include "mail/MailRoute.h"
#include "platform/Result.h"

namespace lumora {

// Where the mail system takes messages from programs.
inline constexpr const char* kSendmailPath = "/usr/sbin/sendmail";

// Runs `sendmail -t -oi` (recipients from the message's headers; a line with
// a lone dot does not end the message) and writes the message to it. Fails
// when there is no such program, when it cannot take the whole message or
// when it reports an error. The program must ignore SIGPIPE (each main()
// does), so that a sendmail that exits early cannot end it. A sendmail that
// has not taken the message and finished within the time limit, or that is
// cancelled, is stopped with its whole process group and reported.
Result deliverBySendmail(const std::string& message, const std::string& sendmailPath = kSendmailPath,
                           const SendLimits& limits = {});

// The machine's mail system as a route: the MIME message with LF line ends.
class SendmailRoute final : public MailRoute {
 public:
  explicit SendmailRoute(std::string sendmailPath = kSendmailPath, SendLimits limits = {})
      : sendmailPath_(std::move(sendmailPath)), limits_(limits) {}
  Result deliver(const OutgoingMail& mail) override;

 private:
  std::string sendmailPath_;
  SendLimits limits_;
};

// True when the machine has a mail system to hand messages to.
bool hasSendmail(const std::string& sendmailPath = kSendmailPath);

}  // namespace lumora
