#include "mail/MimeMessage.h"

#include "mail/MailAddress.h"
#include "mail/MailStack.h"
#include "mail/QuotedPrintable.h"
#include "mail/VmimeHelpers.h"
#include "mail/MailFailures.h"

#include <vmime/platforms/posix/posixHandler.hpp>
#include <vmime/vmime.hpp>

#include <cctype>
#include <filesystem>
#include <sstream>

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

void setHeaders(vmime::message& message, const OutgoingMail& mail, const SenderCheck& sender) {
  auto header = message.getHeader();
  if (!sender.address.empty())
    header->From()->setValue(vmime::mailbox(oneWord(sender.name), literalAddress(sender.address)));
  header->To()->setValue(oneAddress(mail.to));
  if (!mail.cc.empty()) header->Cc()->setValue(oneAddress(mail.cc));
  header->Subject()->setValue(oneWord(mail.subject));
  header->Date()->setValue(vmime::datetime::now());
  if (!mail.messageId.empty()) header->MessageId()->setValue(vmime::messageId(mail.messageId));
  header->MimeVersion()->setValue(vmime::string("1.0"));
  header->ContentType()->setValue(vmime::mediaType(vmime::mediaTypes::MULTIPART, vmime::mediaTypes::MULTIPART_MIXED));
}

// The text comes first, encoded by us so that it arrives as typed.
void addTextPart(vmime::message& message, const std::string& text) {
  const vmime::encoding quotedPrintable(vmime::encodingTypes::QUOTED_PRINTABLE);
  auto part = vmime::make_shared<vmime::bodyPart>();
  message.getBody()->appendPart(part);
  part->getBody()->setContents(vmime::make_shared<vmime::stringContentHandler>(quotedPrintableText(text), quotedPrintable),
                               vmime::mediaType(vmime::mediaTypes::TEXT, vmime::mediaTypes::TEXT_PLAIN),
                               vmime::charsets::UTF_8, quotedPrintable);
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
void addFile(const std::shared_ptr<vmime::message>& message, const std::filesystem::path& path) {
  const std::filesystem::path absolute = std::filesystem::absolute(path);
  auto attachment = vmime::make_shared<vmime::fileAttachment>(
      absolute.string(), vmime::mediaType(mediaTypeOf(absolute)), vmime::text(),
      vmime::encoding(vmime::encodingTypes::BASE64));
  attachment->getFileInfo().setFilename(vmime::word(absolute.filename().string(), vmime::charsets::UTF_8));
  vmime::attachmentHelper::addAttachment(message, attachment);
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
  if (hasControlCharacters(mail.subject) || hasControlCharacters(mail.messageId)) return failed(MailFailure::ControlCharacters);
  SenderCheck sender;
  if (!mail.from.empty()) {
    sender = checkSender(mail.from);
    if (!sender.result) return sender.result;
  }

  setUpVmime();
  try {
    auto built = vmime::make_shared<vmime::message>();
    setHeaders(*built, mail, sender);
    addTextPart(*built, mail.body);
    for (const std::string& file : mail.attachments) addFile(built, file);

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
