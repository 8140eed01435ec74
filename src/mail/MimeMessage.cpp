#include "mail/MimeMessage.h"

#include <vmime/platforms/posix/posixHandler.hpp>
#include <vmime/vmime.hpp>

#include <cctype>
#include <filesystem>
#include <sstream>

namespace lumora {

namespace {

// vmime asks its platform handler for the time, the host name and files;
// the handler is set once, before the first message.
void setUpVmime() {
  static const bool ready = [] {
    vmime::platform::setHandler<vmime::platforms::posix::posixHandler>();
    return true;
  }();
  (void)ready;
}

vmime::addressList oneAddress(const std::string& address) {
  vmime::addressList list;
  list.appendAddress(vmime::make_shared<vmime::mailbox>(vmime::emailAddress(address)));
  return list;
}

void setHeaders(vmime::message& message, const OutgoingMail& mail) {
  auto header = message.getHeader();
  header->To()->setValue(oneAddress(mail.to));
  if (!mail.cc.empty()) header->Cc()->setValue(oneAddress(mail.cc));
  header->Subject()->setValue(vmime::text(mail.subject, vmime::charsets::UTF_8));
  header->Date()->setValue(vmime::datetime::now());
  header->MimeVersion()->setValue(vmime::string("1.0"));
  header->ContentType()->setValue(vmime::mediaType(vmime::mediaTypes::MULTIPART, vmime::mediaTypes::MULTIPART_MIXED));
}

// The text comes first; quoted-printable keeps every line break and control
// character inside the body.
void addTextPart(vmime::message& message, const std::string& text) {
  auto part = vmime::make_shared<vmime::bodyPart>();
  message.getBody()->appendPart(part);
  part->getBody()->setContents(vmime::make_shared<vmime::stringContentHandler>(text),
                               vmime::mediaType(vmime::mediaTypes::TEXT, vmime::mediaTypes::TEXT_PLAIN),
                               vmime::charsets::UTF_8, vmime::encoding(vmime::encodingTypes::QUOTED_PRINTABLE));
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

}  // namespace

Result buildMimeMessage(const OutgoingMail& mail, std::string& message) {
  for (const std::string& file : mail.attachments)
    if (!std::filesystem::is_regular_file(file)) return failed(Failure::AttachmentUnreadable, file);

  setUpVmime();
  try {
    auto built = vmime::make_shared<vmime::message>();
    setHeaders(*built, mail);
    addTextPart(*built, mail.body);
    for (const std::string& file : mail.attachments) addFile(built, file);

    std::ostringstream text;
    vmime::utility::outputStreamAdapter out(text);
    built->generate(out);
    message = withUnixLineEnds(text.str());
    return {};
  } catch (const std::exception& e) {
    return failed(Failure::MessageNotBuilt, e.what());
  }
}

}  // namespace lumora
