#include "commands/SendCommand.h"

#include <optional>
#include <string>
#include <utility>

#include "mail/MailAddress.h"
#include "commands/SaveCommand.h"
#include "commands/CommandFailures.h"

namespace lumora {

namespace {

constexpr int kPromptX = 4500;  // twips from the screen's left edge
constexpr int kPromptY = 5000;  // twips from its top

// The object a call gave back, or why there is none.
Result objectFrom(AutomationResult result, AutomationRef& object) {
  if (!result.status) return result.status;
  auto* ref = std::get_if<AutomationRef>(&result.value);
  if (!ref || !*ref) return failed(CommandFailure::MailObjectMissing);
  object = std::move(*ref);
  return {};
}

}  // namespace

// The second half: the mail program makes a message of the address, the text
// and the saved picture, and sends it.
Result mailGreeting(const GreetingMail& mail, Automation& mailProgram) {
  // The mail program's application object.
  AutomationRef application;
  if (Result r = objectFrom(mailProgram.createObject("outlook.application"), application); !r) return r;

  // A new mail message.
  AutomationRef message;
  if (Result r = objectFrom(application->call("createitem", {std::int16_t{0}}), message); !r) return r;

  // Address, copy, subject and text, in this order.
  const std::pair<const char*, std::string> texts[] = {
      {"To", mail.address}, {"cc", " "}, {"subject", "voscilo"}, {"body", mail.message}};
  for (const auto& [property, value] : texts)
    if (Result r = message->put(property, value); !r) return r;

  // The saved picture as the attachment; the collection is let go at once.
  {
    AutomationRef attachments;
    if (Result r = objectFrom(message->get("attachments"), attachments); !r) return r;
    if (Result r = attachments->call("Add", {mail.picture}).status; !r) return r;
  }

  // Send. The message, then the application, are released on return.
  return message->call("send", {}).status;
}

Result prepareGreetingMail(Session& s, GreetingMail& mail) {
  if (!s.pictureFinished) return failed(CommandFailure::NoPicture);

  // The picture's file: the one already saved for this picture, or a new
  // one under the current name. Without the file there is nothing to send.
  if (Result saved = savePictureForSending(s); !saved) return saved;
  mail.picture = s.savedPicture;

  // The friend's address. Cancel, or an address that cannot be used, ends
  // the command here; the saved picture stays.
  const std::optional<std::string> address =
      s.prompts->inputBox(" ", "PRIJATELJEV ELEKTRONSKI NASLOV", "", kPromptX, kPromptY);
  if (!address) return failed(CommandFailure::Cancelled);
  s.mail = *address;
  if (const AddressCheck checked = checkAddress(s.mail); !checked.result) return checked.result;

  // The message: Cancel ends the command too; OK with an empty field
  // sends the greeting without a text.
  const std::optional<std::string> message = s.prompts->inputBox(" ", "SPOROČILO PRIJATELJU", "", kPromptX, kPromptY);
  if (!message) return failed(CommandFailure::Cancelled);
  s.sporo = *message;
  mail.address = s.mail;
  mail.message = s.sporo;
  return {};
}

Result sendGreeting(Session& s, Automation& mailProgram) {
  GreetingMail mail;
  if (Result prepared = prepareGreetingMail(s, mail); !prepared) return prepared;
  // The second half, through the mail program.
  return mailGreeting(mail, mailProgram);
}

}  // namespace lumora
