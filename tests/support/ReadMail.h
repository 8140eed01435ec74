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
  std::string to, subject, body;
  bool hasCc = false, hasBcc = false;
  std::vector<std::pair<std::string, std::string>> attachments;  // name, decoded bytes
};

inline std::string extract(const vmime::contentHandler& content) {
  std::ostringstream out;
  vmime::utility::outputStreamAdapter adapter(out);
  content.extract(adapter);
  return out.str();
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
  m.body = extract(*message->getBody()->getPartAt(0)->getBody()->getContents());
  for (const auto& a : vmime::attachmentHelper::findAttachmentsInMessage(message))
    m.attachments.emplace_back(a->getName().getBuffer(), extract(*a->getData()));
  return m;
}

}  // namespace lumora::test
