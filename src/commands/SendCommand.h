// "poslji voscilo prijatelju": save the picture, ask for the friend's address
// and a message, and send the picture by e-mail. The window sends it through
// its mail program (commands/MailAutomation.h); the command line and a list's
// mail merge send the same mail by sendMail.
#pragma once

#include "session/Session.h"
#include "mail/MailSettings.h"
#include "mail/MimeMessage.h"
#include "commands/CommandFailures.h"
#include "commands/MailText.h"
#include "commands/Messages.h"

#include <string>

namespace lumora {

// A greeting to mail: the send command's answers and its saved picture.
struct GreetingMail {
  std::string address;  // as typed
  std::string message;  // as typed
  std::string picture;  // the saved picture's path
  std::string subject = defaultSubjectInSlovenian();  // one line, placeholders filled (commands/MailText.h)
  std::string name{};  // the friend's name and
  std::string own{};   // the own name, which the picture's alt text gives
  MailLanguage language = MailLanguage::Slovenian;
  PictureInMail pictureInMail = PictureInMail::Inline;  // how the mail carries the picture ([mail] picture=)
};

// The send command up to the mail: save the picture, ask for the address and
// the message. A failure (nothing to send yet, not saved, no usable address)
// ends the command, for the front end to show (notSentInSlovenian); Cancel at
// either prompt ends it with CommandFailure::Cancelled, which needs no
// message. The picture's file (savedPicture) is saved by then.
Result prepareGreetingMail(Session& s, GreetingMail& mail);

// The greeting as a mail from `from` (empty: the route's own sender): to the
// address, with its subject and the message as its text, and the picture as
// mail.pictureInMail says: shown as a PNG of its pixels (a saved bitmap read back,
// a PNG as it is) with "Novoletno voščilo za Ana od Bo" in the mail's
// language as its alt text, or the file attached, or both. Every route's
// greeting mail is this one. Fails (MailFailure::AttachmentUnreadable) when
// the picture to be shown is no readable PNG or bitmap of lumora's.
Result outgoingGreeting(const GreetingMail& mail, const std::string& from, OutgoingMail& outgoing);

}  // namespace lumora
