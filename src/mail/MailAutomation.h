// The mail program of this platform, reached through our automation layer as
// the send command expects of a desktop mail program: the class
// "outlook.application" makes an application object; its "createitem" with 0
// makes a mail message with the properties "To", "cc", "subject" and "body",
// the collection "attachments" (method "Add" with a file's path) and the
// method "send". "send" checks the addresses and hands the mail, from the
// configured sender, to a route: the user's own account, the desktop's mail
// program or the machine's mail system.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "mail/Automation.h"
#include "mail/MailRoute.h"
#include "mail/Sendmail.h"

namespace lumora {

class MailAutomation : public Automation {
 public:
  // `from` is the sender of every message; empty leaves it to the route.
  explicit MailAutomation(std::shared_ptr<MailRoute> route, std::string from = {})
      : route_(std::move(route)), from_(std::move(from)) {}
  AutomationResult createObject(std::string_view className) override;

 private:
  std::shared_ptr<MailRoute> route_;
  std::string from_;
};

// The mail program over the machine's mail system, as on a machine with no
// account set up.
class SendmailAutomation final : public MailAutomation {
 public:
  explicit SendmailAutomation(std::string sendmailPath = kSendmailPath, SendLimits limits = {})
      : MailAutomation(std::make_shared<SendmailRoute>(std::move(sendmailPath), limits)) {}
};

}  // namespace lumora
