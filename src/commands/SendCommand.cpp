#include "commands/SendCommand.h"

#include <optional>
#include <string>

#include "mail/MailAddress.h"
#include "commands/SaveCommand.h"
#include "commands/CommandFailures.h"

namespace lumora {

namespace {

constexpr int kPromptX = 4500;  // twips from the screen's left edge
constexpr int kPromptY = 5000;  // twips from its top

}  // namespace

Result prepareGreetingMail(Session& s, GreetingMail& mail) {
  if (!s.pictureFinished) return failed(CommandFailure::NoPicture);

  // The picture's file: the one already saved for this picture, or a new
  // one under the current name. Without the file there is nothing to send.
  if (Result saved = savePictureForSending(s); !saved) return saved;
  mail.picture = s.savedPicture;

  // The friend's address. Cancel, or an address that cannot be used, ends
  // the command here; the saved picture stays.
  const std::optional<std::string> address =
      s.prompts->inputBox({PromptId::FriendAddress, " ", "PRIJATELJEV ELEKTRONSKI NASLOV", false}, "", kPromptX, kPromptY);
  if (!address) return failed(CommandFailure::Cancelled);
  s.mail = *address;
  if (const AddressCheck checked = checkAddress(s.mail); !checked.result) return checked.result;

  // The message: Cancel ends the command too; OK with an empty field
  // sends the greeting without a text.
  const std::optional<std::string> message =
      s.prompts->inputBox({PromptId::Message, " ", "SPOROČILO PRIJATELJU", false}, "", kPromptX, kPromptY);
  if (!message) return failed(CommandFailure::Cancelled);
  s.sporo = *message;
  mail.address = s.mail;
  mail.message = s.sporo;
  return {};
}

OutgoingMail outgoingGreeting(const GreetingMail& mail, const std::string& from) {
  return {from, mail.address, {}, mail.subject, mail.message, {mail.picture}, {}};
}

}  // namespace lumora
