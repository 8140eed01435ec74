/*
 * Builds the object model a script expects of a desktop mail program, on top of a MailRoute.
 * createObject gives an application object, its "createitem" with 0 gives a MailItem, and the
 * item's "attachments" collection shares the item's OutgoingMail. Property writes and Add calls
 * fill in that shared mail, and "send" checks a copy of it before handing it to the route. The
 * sender is fixed when the application object is made.
 */
#include "mail/MailAutomation.h"

#include <memory>

#include "mail/MailAddress.h"
#include "mail/MimeMessage.h"
#include "mail/MailFailures.h"

namespace lumora {

namespace {

// Pairs a failed status with an empty value, so get and call can report a failure without naming a
// value.
AutomationResult failure(Failure why, std::string details = {}) { return {failed(why, std::move(details)), {}}; }

// An unknown property or method fails with the member's name as details.
AutomationResult unknownMember(std::string_view name) {
  return failure(MailFailure::MailMemberUnknown, std::string(name));
}

// A message's files: "Add" appends the path of one.
class MailAttachments final : public AutomationObject {
 public:
  // Holds the same OutgoingMail as its MailItem, so a path added here is in the mail that send
  // later reads.
  explicit MailAttachments(std::shared_ptr<OutgoingMail> mail) : mail_(std::move(mail)) {}

  Result put(std::string_view property, const AutomationValue&) override { return unknownMember(property).status; }
  AutomationResult get(std::string_view property) override { return unknownMember(property); }

  AutomationResult call(std::string_view method, const std::vector<AutomationValue>& arguments) override {
    if (!sameName(method, "Add")) return unknownMember(method);
    // Exactly one string argument is accepted. A number, no argument or two arguments leave path
    // null and fail with "Add" as details. The path is stored as given and is not checked here.
    const auto* path = arguments.size() == 1 ? std::get_if<std::string>(&arguments[0]) : nullptr;
    if (!path) return failure(MailFailure::MailArgumentInvalid, "Add");
    mail_->attachments.push_back(*path);
    return {};
  }

 private:
  std::shared_ptr<OutgoingMail> mail_;
};

// One mail message: its texts as they are set; "send" hands it to the route.
class MailItem final : public AutomationObject {
 public:
  // The sender is set once from the application. fieldNamed has no entry for it, so a put of
  // "from" fails as an unknown member.
  MailItem(std::shared_ptr<MailRoute> route, const std::string& from) : route_(std::move(route)) { mail_->from = from; }

  Result put(std::string_view property, const AutomationValue& value) override {
    std::string* field = fieldNamed(property);
    if (!field) return unknownMember(property).status;
    const auto* text = std::get_if<std::string>(&value);
    // A value that is not a string fails with the property's name as details and leaves the field
    // as it was.
    if (!text) return failed(MailFailure::MailArgumentInvalid, std::string(property));
    *field = *text;
    return {};
  }

  AutomationResult get(std::string_view property) override {
    // Each get makes a new collection object, but every one of them shares mail_, so Add through
    // any of them reaches this mail.
    if (sameName(property, "attachments")) return {{}, std::make_shared<MailAttachments>(mail_)};
    if (const std::string* field = fieldNamed(property)) return {{}, *field};
    return unknownMember(property);
  }

  AutomationResult call(std::string_view method, const std::vector<AutomationValue>& arguments) override {
    // A "send" given arguments is reported as an unknown member, the same as a misspelled name.
    if (!sameName(method, "send") || !arguments.empty()) return unknownMember(method);
    return {send(), {}};
  }

 private:
  // Maps a property name to a member pointer of OutgoingMail. Because it returns a pointer to the
  // field itself, put writes and get reads the same field. For example, "subject" gives
  // &mail_->subject, and an unlisted name gives null.
  std::string* fieldNamed(std::string_view property) {
    struct Field {
      const char* name;
      std::string OutgoingMail::*text;
    };
    static constexpr Field kFields[] = {
        {"To", &OutgoingMail::to}, {"cc", &OutgoingMail::cc}, {"subject", &OutgoingMail::subject}, {"body", &OutgoingMail::body}};
    for (const Field& f : kFields)
      if (sameName(property, f.name)) return &((*mail_).*f.text);
    return nullptr;
  }

  Result send() const;

  std::shared_ptr<OutgoingMail> mail_ = std::make_shared<OutgoingMail>();  // shared with its attachments collection
  std::shared_ptr<MailRoute> route_;
};

// The mail as set, with its addresses checked so that nothing can add or
// change a header, handed to the route.
Result MailItem::send() const {
  // Works on a copy, so the checked addresses replace the typed ones only in what the route gets.
  // A second send starts again from the text as typed.
  OutgoingMail checked = *mail_;
  const AddressCheck to = checkAddress(mail_->to);
  // On a bad To address, send returns before the route is reached.
  if (!to.result) return to.result;
  checked.to = to.address;

  // A copy address of spaces only (the command sets one space) is no copy at all.
  checked.cc.clear();
  // For cc " ", find_first_not_of gives npos, so checked.cc stays empty and no check runs.
  if (mail_->cc.find_first_not_of(' ') != std::string::npos) {
    const AddressCheck cc = checkAddress(mail_->cc);
    if (!cc.result) return cc.result;
    checked.cc = cc.address;
  }
  // Only the subject is checked for control characters here; the body is passed as it is.
  if (hasControlCharacters(mail_->subject))
    return failed(MailFailure::ControlCharacters);

  // The route receives the checked copy, and its result is send's result.
  return route_->deliver(checked);
}

// The application: "createitem" with 0 makes a mail message, the only kind of item here.
class MailApplication final : public AutomationObject {
 public:
  MailApplication(std::shared_ptr<MailRoute> route, std::string from) : route_(std::move(route)), from_(std::move(from)) {}

  Result put(std::string_view property, const AutomationValue&) override { return unknownMember(property).status; }
  AutomationResult get(std::string_view property) override { return unknownMember(property); }

  AutomationResult call(std::string_view method, const std::vector<AutomationValue>& arguments) override {
    if (!sameName(method, "createitem")) return unknownMember(method);
    const auto* kind = arguments.size() == 1 ? std::get_if<std::int16_t>(&arguments[0]) : nullptr;
    // The kind must arrive as a 16-bit integer equal to 0. A 0 of another type fails as well.
    if (!kind || *kind != 0) return failure(MailFailure::MailItemUnsupported);
    // Each item shares the route and the sender but gets its own new OutgoingMail.
    return {{}, std::make_shared<MailItem>(route_, from_)};
  }

 private:
  std::shared_ptr<MailRoute> route_;
  std::string from_;
};

}  // namespace

AutomationResult MailAutomation::createObject(std::string_view className) {
  // Any other class name fails with MailProgramMissing and the name as details.
  if (!sameName(className, "outlook.application"))
    return failure(MailFailure::MailProgramMissing, std::string(className));
  return {{}, std::make_shared<MailApplication>(route_, from_)};
}

}  // namespace lumora
