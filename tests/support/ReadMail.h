// A delivered message taken apart with vmime, as a mail program reads it.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include <vmime/platforms/posix/posixHandler.hpp>
#include <vmime/vmime.hpp>

namespace lumora::test {

struct ReadMail {
  std::string headers;  // the top header section as text
  std::string from;  // "name <address>" as a mail program shows it
  std::string to, subject, body;  // body: the text/plain part
  std::string html;                // the text/html part
  bool hasCc = false, hasBcc = false;
  std::vector<std::pair<std::string, std::string>> attachments;  // name, decoded bytes
  std::vector<std::pair<std::string, std::string>> shown;        // the pictures the HTML shows: Content-ID, decoded bytes
};

inline std::string extract(const vmime::contentHandler& content) {
  std::ostringstream out;
  vmime::utility::outputStreamAdapter adapter(out);
  content.extract(adapter);
  return out.str();
}

// The decoded text of the first part of that type, depth first.
inline std::string textOfType(const vmime::bodyPart& part, const std::string& subType) {
  const vmime::mediaType type = part.getBody()->getContentType();
  if (part.getBody()->getPartCount() == 0 && type.getType() == "text" && type.getSubType() == subType)
    return extract(*part.getBody()->getContents());
  for (const auto& child : part.getBody()->getPartList())
    if (std::string text = textOfType(*child, subType); !text.empty()) return text;
  return {};
}

inline void addShown(const vmime::bodyPart& part, std::vector<std::pair<std::string, std::string>>& shown) {
  if (part.getHeader()->hasField(vmime::fields::CONTENT_ID))
    shown.emplace_back(part.getHeader()->ContentId()->getValue<vmime::messageId>()->getId(), extract(*part.getBody()->getContents()));
  for (const auto& child : part.getBody()->getPartList()) addShown(*child, shown);
}

inline ReadMail readMail(const std::string& raw) {
  vmime::platform::setHandler<vmime::platforms::posix::posixHandler>();
  auto message = vmime::make_shared<vmime::message>();
  message->parse(raw);
  auto header = message->getHeader();
  ReadMail m;
  const size_t crlfEnd = raw.find("\r\n\r\n");
  m.headers = raw.substr(0, crlfEnd != std::string::npos ? crlfEnd : raw.find("\n\n"));
  if (header->hasField(vmime::fields::FROM)) {
    auto from = header->From()->getValue<vmime::mailbox>();
    m.from = from->getName().getConvertedText(vmime::charsets::UTF_8) + " <" + from->getEmail().toString() + ">";
  }
  m.to = header->To()->getValue<vmime::addressList>()->toMailboxList()->getMailboxAt(0)->getEmail().toString();
  m.subject = header->Subject()->getValue<vmime::text>()->getWholeBuffer();
  m.hasCc = header->hasField(vmime::fields::CC);
  m.hasBcc = header->hasField(vmime::fields::BCC);
  m.body = textOfType(*message, "plain");
  m.html = textOfType(*message, "html");
  addShown(*message, m.shown);
  for (const auto& a : vmime::attachmentHelper::findAttachmentsInMessage(message))
    m.attachments.emplace_back(a->getName().getBuffer(), extract(*a->getData()));
  return m;
}

}  // namespace lumora::test
