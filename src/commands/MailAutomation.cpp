#include "commands/MailAutomation.h"

#include <utility>

#include "mail/Sending.h"

namespace lumora {

namespace {

// A message's files: "Add" appends the path of one.
class StandInAttachments final : public MailAttachments {
 public:
  explicit StandInAttachments(std::shared_ptr<OutgoingMail> mail) : mail_(std::move(mail)) {}
  void add(const std::string& path) override { mail_->attachments.push_back(path); }

 private:
  std::shared_ptr<OutgoingMail> mail_;
};

// One mail message: its texts as they are set; "send" sends it as it stands.
class StandInItem final : public MailItem {
 public:
  StandInItem(std::shared_ptr<MailRoute> route, const std::string& from) : route_(std::move(route)) { mail_->from = from; }

  void setTo(const std::string& address) override { mail_->to = address; }
  void setCc(const std::string& address) override { mail_->cc = address; }
  void setSubject(const std::string& subject) override { mail_->subject = subject; }
  void setBody(const std::string& body) override { mail_->body = body; }
  std::unique_ptr<MailAttachments> attachments() override { return std::make_unique<StandInAttachments>(mail_); }
  Result send() override { return sendMail(*mail_, *route_); }

 private:
  std::shared_ptr<OutgoingMail> mail_ = std::make_shared<OutgoingMail>();  // shared with its attachments collection
  std::shared_ptr<MailRoute> route_;
};

// The application: every item it makes is a mail message.
class StandInApplication final : public MailApplication {
 public:
  StandInApplication(std::shared_ptr<MailRoute> route, std::string from) : route_(std::move(route)), from_(std::move(from)) {}
  std::unique_ptr<MailItem> createItem(ItemKind) override { return std::make_unique<StandInItem>(route_, from_); }

 private:
  std::shared_ptr<MailRoute> route_;
  std::string from_;
};

}  // namespace

std::unique_ptr<MailApplication> MailProgramStandIn::createApplication() {
  return std::make_unique<StandInApplication>(route_, from_);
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
