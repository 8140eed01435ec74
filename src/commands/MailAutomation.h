// The window's send command hands the greeting to a mail program the way a
// desktop mail program is driven through its automation interface, with
// these calls, in this order and with these values:
//
//   CreateObject("outlook.application")        the application
//   application.createitem(0)                  a new mail message (0, a 16-bit integer: a mail item)
//   message.To = the address as typed
//   message.cc = " "                           (one space: no copy)
//   message.subject = "voscilo"                (or the subject of the mail settings)
//   message.body = the message as typed
//   message.attachments.Add(the saved picture's path)
//   message.send
//
// then lets go of the message and the application. The interfaces below have
// one member for each of those calls. This platform has no such program:
// MailProgramStandIn takes the calls and sends the mail by sendMail.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands/SendCommand.h"
#include "mail/MailRoute.h"
#include "platform/Result.h"
#include "session/Session.h"

namespace lumora {

// The kinds of item "createitem" makes; a mail message is the only one used.
enum class ItemKind : std::int16_t { MailMessage = 0 };

// A message's "attachments" collection.
class MailAttachments {
 public:
  virtual ~MailAttachments() = default;
  virtual void add(const std::string& path) = 0;  // "Add"
};

// One mail message.
class MailItem {
 public:
  virtual ~MailItem() = default;
  virtual void setTo(const std::string& address) = 0;      // "To"
  virtual void setCc(const std::string& address) = 0;      // "cc"
  virtual void setSubject(const std::string& subject) = 0;  // "subject"
  virtual void setBody(const std::string& body) = 0;        // "body"
  virtual std::unique_ptr<MailAttachments> attachments() = 0;  // "attachments"
  virtual Result send() = 0;                                 // "send"; why the mail did not go
};

// The application object of the class "outlook.application".
class MailApplication {
 public:
  virtual ~MailApplication() = default;
  virtual std::unique_ptr<MailItem> createItem(ItemKind kind) = 0;  // "createitem"
};

// The mail program, whose application object the send command creates.
class MailAutomation {
 public:
  virtual ~MailAutomation() = default;
  virtual std::unique_ptr<MailApplication> createApplication() = 0;  // CreateObject("outlook.application")
};

// The mail program of this platform: "send" sends the greeting's mail
// (outgoingGreeting), from `from` (empty: the route's own sender), by
// sendMail over the route. The calls set its address, copy, subject, text
// and picture; `greeting` gives the rest: the names, the mail's language and
// how the picture goes.
class MailProgramStandIn final : public MailAutomation {
 public:
  explicit MailProgramStandIn(std::shared_ptr<MailRoute> route, std::string from = {}, GreetingMail greeting = {})
      : route_(std::move(route)), from_(std::move(from)), greeting_(std::move(greeting)) {}
  std::unique_ptr<MailApplication> createApplication() override;

 private:
  std::shared_ptr<MailRoute> route_;
  std::string from_;
  GreetingMail greeting_;
};

// The mail program's part of the send command: the calls above, with the
// greeting's address, message and picture. Touches no session, so it may run off the
// window's thread.
Result mailGreeting(const GreetingMail& mail, MailAutomation& mailProgram);

// The whole send command, as the window runs it on one thread: save the
// picture, ask for the address and the message (prepareGreetingMail), then
// mail the greeting through the mail program.
Result sendGreeting(Session& s, MailAutomation& mailProgram);

}  // namespace lumora
