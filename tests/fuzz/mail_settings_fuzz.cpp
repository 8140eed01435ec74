// lumora.ini, any bytes: the mail settings read from it keep their promises.
// A port is one a server can have or refused (and named), no value holds a
// line break or control character, a byte order mark changes nothing, and
// nothing in the file swallows a [mail] group that follows it on lines of
// its own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "mail/MailSettings.h"

namespace {

using namespace lumora;

bool plainText(const std::string& value) {
  return std::none_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool trimmedText(const std::string& value) {
  return value.empty() || (value.front() != ' ' && value.back() != ' ');
}

bool same(const MailSettings& a, const MailSettings& b) {
  return a.route == b.route && a.host == b.host && a.port == b.port && a.portWritten == b.portWritten &&
         a.security == b.security && a.user == b.user && a.from == b.from && a.caFile == b.caFile;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const MailSettings settings = mailSettingsOf(text);

  FUZZ_CHECK((settings.port >= 1 && settings.port <= 65535 && settings.portWritten.empty()) || settings.port == 0);
  FUZZ_CHECK(settings.portWritten.size() <= 20 + std::string_view("…").size());
  for (const std::string* value : {&settings.host, &settings.user, &settings.from, &settings.caFile, &settings.portWritten}) {
    FUZZ_CHECK(plainText(*value));
    FUZZ_CHECK(trimmedText(*value));
  }

  const std::string_view byteOrderMark = "\xEF\xBB\xBF";
  if (!text.starts_with(byteOrderMark)) FUZZ_CHECK(same(mailSettingsOf(std::string(byteOrderMark) + text), settings));

  const MailSettings followed =
      mailSettingsOf(text + "\n[mail]\nroute=smtp\nhost=mail.example.org\nport=2525\nsecurity=tls\nuser=ana\n");
  FUZZ_CHECK(followed.route == RouteChoice::Smtp);
  FUZZ_CHECK(followed.host == "mail.example.org");
  FUZZ_CHECK(followed.port == 2525 && followed.portWritten.empty());
  FUZZ_CHECK(followed.security == Security::Tls);
  FUZZ_CHECK(followed.user == "ana");
  return 0;
}
