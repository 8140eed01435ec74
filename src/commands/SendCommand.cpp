#include "commands/SendCommand.h"

#include <filesystem>
#include <optional>
#include <string>

#include "mail/MailAddress.h"
#include "mail/MailFailures.h"
#include "platform/Files.h"
#include "raster/Bmp.h"
#include "raster/Png.h"
#include "commands/SaveCommand.h"
#include "commands/CommandFailures.h"

namespace lumora {

namespace {

constexpr int kPromptX = 4500;  // twips from the screen's left edge
constexpr int kPromptY = 5000;  // twips from its top

constexpr std::size_t kMostPictureBytes = 64 << 20;  // a picture lumora saves is at most 29 MB
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// The saved picture as PNG bytes of the same pixels: a bitmap of lumora's
// read back and encoded, a PNG taken as it is.
Result pngOf(const std::string& picture, std::string& png) {
  std::string file;
  if (!readRegularFile(picture, kMostPictureBytes, file)) return failed(MailFailure::AttachmentUnreadable, picture);
  if (file.starts_with(kPngSignature)) {
    png = std::move(file);
    return {};
  }
  Snapshot pixels;
  if (!decodeBmp(file, pixels)) return failed(MailFailure::AttachmentUnreadable, picture);
  const PictureFileBytes encoded = encodePng(pixels, {});
  if (encoded.empty()) return failed(MailFailure::AttachmentUnreadable, picture);
  png.assign(encoded.begin(), encoded.end());
  return {};
}

std::string altTextOf(const GreetingMail& mail) {
  return mail.language == MailLanguage::English ? pictureAltTextInEnglish(mail.name, mail.own)
                                                : pictureAltTextInSlovenian(mail.name, mail.own);
}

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
  mail.name = s.tt;
  mail.own = s.t;
  return {};
}

Result outgoingGreeting(const GreetingMail& mail, const std::string& from, OutgoingMail& outgoing) {
  outgoing = {from, mail.address, {}, mail.subject, mail.message, {}, {}};
  if (mail.pictureInMail != PictureInMail::Bitmap) {
    if (Result shown = pngOf(mail.picture, outgoing.picture.png); !shown) return shown;
    outgoing.picture.name = std::filesystem::path(mail.picture).stem().string() + ".png";
    outgoing.picture.altText = altTextOf(mail);
  }
  if (mail.pictureInMail != PictureInMail::Inline) outgoing.attachments.push_back(mail.picture);
  return {};
}

}  // namespace lumora
