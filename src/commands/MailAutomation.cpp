#include "commands/MailAutomation.h"

#include <utility>

#include "mail/Sending.h"

namespace lumora {

namespace {

// A message's files: "Add" gives the greeting its picture.
class StandInAttachments final : public MailAttachments {
 public:
  explicit StandInAttachments(std::shared_ptr<GreetingMail> greeting) : greeting_(std::move(greeting)) {}
  void add(const std::string& path) override { greeting_->picture = path; }

 private:
  std::shared_ptr<GreetingMail> greeting_;
};

// One mail message: its texts as they are set; "send" sends the greeting's
// mail (outgoingGreeting) as it stands.
class StandInItem final : public MailItem {
 public:
  StandInItem(std::shared_ptr<MailRoute> route, std::string from, const GreetingMail& greeting)
      : greeting_(std::make_shared<GreetingMail>(greeting)), route_(std::move(route)), from_(std::move(from)) {}

  void setTo(const std::string& address) override { greeting_->address = address; }
  void setCc(const std::string& address) override { cc_ = address; }
  void setSubject(const std::string& subject) override { greeting_->subject = subject; }
  void setBody(const std::string& body) override { greeting_->message = body; }
  std::unique_ptr<MailAttachments> attachments() override { return std::make_unique<StandInAttachments>(greeting_); }
  Result send() override {
    OutgoingMail mail;
    if (Result composed = outgoingGreeting(*greeting_, from_, mail); !composed) return composed;
    mail.cc = cc_;
    return sendMail(mail, *route_);
  }

 private:
  std::shared_ptr<GreetingMail> greeting_;  // shared with its attachments collection
  std::string cc_;
  std::shared_ptr<MailRoute> route_;
  std::string from_;
};

// The application: every item it makes is a mail message.
class StandInApplication final : public MailApplication {
 public:
  StandInApplication(std::shared_ptr<MailRoute> route, std::string from, const GreetingMail& greeting)
      : route_(std::move(route)), from_(std::move(from)), greeting_(greeting) {}
  std::unique_ptr<MailItem> createItem(ItemKind) override { return std::make_unique<StandInItem>(route_, from_, greeting_); }

 private:
  std::shared_ptr<MailRoute> route_;
  std::string from_;
  GreetingMail greeting_;
};

}  // namespace

std::unique_ptr<MailApplication> MailProgramStandIn::createApplication() {
  return std::make_unique<StandInApplication>(route_, from_, greeting_);
}

Result mailGreeting(const GreetingMail& mail, MailAutomation& mailProgram) {
  // The mail program's application object, and a new mail message.
  const std::unique_ptr<MailApplication> application = mailProgram.createApplication();
  std::unique_ptr<MailItem> message = application->createItem(ItemKind::MailMessage);

  // Address, copy, subject and text, in this order.
  message->setTo(mail.address);
  message->setCc(" ");
  message->setSubject(mail.subject);
  message->setBody(mail.message);

  // The saved picture as the attachment; the collection is let go at once.
  message->attachments()->add(mail.picture);

  // Send. The message, then the application, are let go on return.
  return message->send();
}

Result sendGreeting(Session& s, MailAutomation& mailProgram) {
  GreetingMail mail;
  if (Result prepared = prepareGreetingMail(s, mail); !prepared) return prepared;
  return mailGreeting(mail, mailProgram);
}

}  // namespace lumora
