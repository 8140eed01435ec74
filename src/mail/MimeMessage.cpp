#include "mail/MimeMessage.h"

#include "mail/HtmlText.h"
#include "mail/MailAddress.h"
#include "mail/MailStack.h"
#include "mail/MessageId.h"
#include "mail/QuotedPrintable.h"
#include "mail/VmimeHelpers.h"
#include "mail/MailFailures.h"

#include <vmime/platforms/posix/posixHandler.hpp>
#include <gnutls/crypto.h>
#include <vmime/contentDispositionField.hpp>
#include <vmime/contentTypeField.hpp>
#include <vmime/vmime.hpp>

#include <array>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace lumora {

void setUpVmime() {
  static const bool ready = [] {
    vmime::platform::setHandler<vmime::platforms::posix::posixHandler>();
    return true;
  }();
  (void)ready;
}

vmime::emailAddress literalAddress(const std::string& address) {
  return vmime::emailAddress(vmime::word(localPartOf(address), vmime::charsets::US_ASCII),
                             vmime::word(domainOf(address), vmime::charsets::US_ASCII));
}

namespace {

vmime::addressList oneAddress(const std::string& address) {
  vmime::addressList list;
  list.appendAddress(vmime::make_shared<vmime::mailbox>(literalAddress(address)));
  return list;
}

// A name or a subject as one encoded word when it needs encoding: split into
// words, adjacent encoded words would lose the spaces between them.
vmime::text oneWord(const std::string& text) { return vmime::text(vmime::word(text, vmime::charsets::UTF_8)); }

// Who the mail is from and to, and what it is about.
void setHeaders(vmime::messageBuilder& builder, const OutgoingMail& mail, const SenderCheck& sender) {
  if (!sender.address.empty()) builder.setExpeditor(vmime::mailbox(oneWord(sender.name), literalAddress(sender.address)));
  builder.setRecipients(oneAddress(mail.to));
  if (!mail.cc.empty()) builder.setCopyRecipients(oneAddress(mail.cc));
  builder.setSubject(oneWord(mail.subject));
}

// Text encoded by us, so that it arrives as typed.
vmime::shared_ptr<vmime::stringContentHandler> quotedPrintable(const std::string& text) {
  return vmime::make_shared<vmime::stringContentHandler>(quotedPrintableText(text),
                                                         vmime::encoding(vmime::encodingTypes::QUOTED_PRINTABLE));
}

// The first 128 bits of the text's SHA-256, in hex.
std::string digestOf(const std::string& text) {
  std::array<unsigned char, 32> digest{};
  if (gnutls_hash_fast(GNUTLS_DIG_SHA256, text.data(), text.size(), digest.data()) != 0)
    throw std::runtime_error("SHA-256 is not available");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (size_t k = 0; k < 16; ++k) hex += {kHex[digest[k] >> 4], kHex[digest[k] & 15]};
  return hex;
}

// The picture's Content-ID, named after the picture.
std::string pictureId(const OutgoingMail& mail) { return digestOf(mail.picture.png) + "@" + messageIdDomain(mail.from); }

// The text and its HTML twin, the picture shown above the message.
void setText(vmime::messageBuilder& builder, const OutgoingMail& mail) {
  builder.constructTextPart(vmime::mediaType(vmime::mediaTypes::TEXT, vmime::mediaTypes::TEXT_HTML));
  auto& text = dynamic_cast<vmime::htmlTextPart&>(*builder.getTextPart());
  text.setCharset(vmime::charsets::UTF_8);
  text.setPlainText(quotedPrintable(mail.body));
  if (mail.picture.png.empty()) {
    text.setText(quotedPrintable(htmlText(mail.body, {}, {})));
    return;
  }
  text.addObject(vmime::make_shared<vmime::stringContentHandler>(mail.picture.png),
                 vmime::encoding(vmime::encodingTypes::BASE64), vmime::mediaType("image/png"));
  text.setText(quotedPrintable(htmlText(mail.body, "cid:" + pictureId(mail), mail.picture.altText)));
}

// The part that holds the picture, if any: the one with a Content-ID.
vmime::shared_ptr<vmime::bodyPart> picturePart(const vmime::shared_ptr<vmime::bodyPart>& part) {
  if (part->getHeader()->hasField(vmime::fields::CONTENT_ID)) return part;
  for (const auto& child : part->getBody()->getPartList())
    if (auto found = picturePart(child)) return found;
  return nullptr;
}

// vmime names an embedded picture with a random Content-ID; the HTML text
// refers to it by the name of its content, and a reader who saves it gets
// its file name.
void namePicture(const vmime::shared_ptr<vmime::message>& message, const OutgoingMail& mail) {
  const auto part = picturePart(message);
  if (!part) return;
  part->getHeader()->ContentId()->setValue(vmime::messageId("<" + pictureId(mail) + ">"));
  vmime::dynamicCast<vmime::contentDispositionField>(part->getHeader()->ContentDisposition())
      ->setFilename(vmime::word(mail.picture.name, vmime::charsets::UTF_8));
}

// Each multipart's boundary named after the parts it encloses, so that the
// same mail always gives the same text. No base64 or quoted-printable text
// holds "=_", and a name the parts hold cannot be the digest of parts that
// hold it: no line inside starts with the boundary.
void nameBoundaries(vmime::bodyPart& part) {
  const auto body = part.getBody();
  if (body->getPartCount() == 0) return;
  std::string enclosed;
  for (const auto& child : body->getPartList()) {
    nameBoundaries(*child);
    enclosed += child->generate();
  }
  vmime::dynamicCast<vmime::contentTypeField>(part.getHeader()->ContentType())->setBoundary("=_lumora_" + digestOf(enclosed));
}

// The kind of file by its extension: the program attaches bitmaps.
std::string mediaTypeOf(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".bmp") return "image/bmp";
  if (ext == ".png") return "image/png";
  return "application/octet-stream";
}

// vmime opens attachment files by absolute path only.
void addFile(vmime::messageBuilder& builder, const std::filesystem::path& path) {
  const std::filesystem::path absolute = std::filesystem::absolute(path);
  auto attachment = vmime::make_shared<vmime::fileAttachment>(
      absolute.string(), vmime::mediaType(mediaTypeOf(absolute)), vmime::text(),
      vmime::encoding(vmime::encodingTypes::BASE64));
  attachment->getFileInfo().setFilename(vmime::word(absolute.filename().string(), vmime::charsets::UTF_8));
  builder.appendAttachment(attachment);
}

// Sendmail reads lines that end in LF; vmime writes CRLF.
std::string withUnixLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t k = 0; k < text.size(); ++k)
    if (!(text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')) out += text[k];
  return out;
}

// The To header as it leaves, unfolded: it must name the address and nothing else.
bool toHeaderIs(const std::string& message, const std::string& address) {
  const std::string headers = "\r\n" + message.substr(0, message.find("\r\n\r\n") + 2);
  const size_t start = headers.find("\r\nTo: ");
  if (start == std::string::npos || headers.find("\r\nTo:", start + 1) != std::string::npos) return false;
  const size_t end = headers.find("\r\n", start + 2);
  return headers.substr(start + 6, end - start - 6) == address;
}

}  // namespace

Result stack::buildMimeMessage(const OutgoingMail& mail, std::string& message, LineEnds ends) {
  for (const std::string& file : mail.attachments)
    if (!std::filesystem::is_regular_file(file)) return failed(MailFailure::AttachmentUnreadable, file);
  // A header takes no control character; a line break would start another.
  if (hasControlCharacters(mail.subject) || hasControlCharacters(mail.messageId) || hasControlCharacters(mail.picture.name))
    return failed(MailFailure::ControlCharacters);
  SenderCheck sender;
  if (!mail.from.empty()) {
    sender = checkSender(mail.from);
    if (!sender.result) return sender.result;
  }

  setUpVmime();
  try {
    vmime::messageBuilder builder;
    setHeaders(builder, mail, sender);
    setText(builder, mail);
    for (const std::string& file : mail.attachments) addFile(builder, file);
    const auto built = builder.construct();
    const std::string id = mail.messageId.empty() ? newMessageId(messageIdDomain(mail.from)) : mail.messageId;
    built->getHeader()->MessageId()->setValue(vmime::messageId(id));
    namePicture(built, mail);
    nameBoundaries(*built);

    std::ostringstream text;
    vmime::utility::outputStreamAdapter out(text);
    built->generate(out);
    if (!toHeaderIs(text.str(), mail.to)) return failed(MailFailure::RecipientChanged, mail.to);
    message = ends == LineEnds::Lf ? withUnixLineEnds(text.str()) : text.str();
    return {};
  } catch (const std::exception& e) {
    return failed(MailFailure::MessageNotBuilt, e.what());
  }
}

}  // namespace lumora
