// The mail program of this platform, reached through our automation layer as
// the send command expects of a desktop mail program: the class
// "outlook.application" makes an application object; its "createitem" with 0
// makes a mail message with the properties "To", "cc", "subject" and "body",
// the collection "attachments" (method "Add" with a file's path) and the
// method "send". "send" builds a MIME message and hands it to the machine's
// mail system through sendmail.
#pragma once

#include <string>
#include <string_view>

#include "mail/Automation.h"
#include "mail/Sendmail.h"

namespace lumora {

class SendmailAutomation final : public Automation {
 public:
  explicit SendmailAutomation(std::string sendmailPath = kSendmailPath) : sendmailPath_(std::move(sendmailPath)) {}
  AutomationResult createObject(std::string_view className) override;

 private:
  std::string sendmailPath_;  // the mail system's entry; tests put a stand-in here
};

}  // namespace lumora
