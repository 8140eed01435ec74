// A greeting's mail as MIME (buildMimeMessage), from any sender, subject and
// text to a checked address: it is refused, or it has only the headers lumora
// writes, no line break that a sender, subject or address smuggled in, lines
// ending in CRLF (or LF alone for sendmail), and read back by a mail program
// it has the sender, address, subject, text, shown picture and attachment
// that were given.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "mail/MailAddress.h"
#include "mail/MailStack.h"
#include "platform/TextCodes.h"
#include "support/ReadMail.h"
#include "mail/MailFailures.h"

namespace {

using namespace lumora;

constexpr std::string_view kPicture = "BM a tiny picture\r\n\x01\xFF";
constexpr std::string_view kShown = "\x89PNG\r\n\x1a\n a tiny picture";

// The attachment every mail carries, written once.
const std::string& picturePath() {
  static const std::string path = [] {
    const auto file = std::filesystem::temp_directory_path() / ("lumora-mime-fuzz-" + std::to_string(::getpid()) + ".bmp");
    std::ofstream(file, std::ios::binary) << kPicture;
    return file.string();
  }();
  return path;
}

// The fields of the input: sender, address, copy and subject up to a NUL
// each, and the text the rest.
struct Fields {
  std::string from, to, cc, subject, body;
};

Fields fieldsOf(std::string_view input) {
  Fields f;
  for (std::string* field : {&f.from, &f.to, &f.cc, &f.subject}) {
    const std::size_t end = input.find('\0');
    *field = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  }
  f.body = input;
  return f;
}

// Runs of spaces as one, none at the ends: what a header keeps of the
// spaces of a text, folded and unfolded on the way.
std::string withSingleSpaces(std::string_view text) {
  std::string out;
  for (const char c : text)
    if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Every CR begins a CRLF and every LF ends one.
bool onlyCrlfLineEnds(std::string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\r' && (k + 1 == text.size() || text[k + 1] != '\n')) return false;
    if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) return false;
  }
  return true;
}

// The header section: each line a header of lumora's, once, or the
// continuation of one, and all of it ASCII.
void checkHeaders(std::string_view headers, bool from, bool cc) {
  static const std::set<std::string> kOurs = {"from", "to", "cc", "subject", "date", "message-id", "mime-version",
                                              "content-type"};
  std::set<std::string> seen;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = headers.find("\r\n", start);
    const std::string_view line = headers.substr(start, end == std::string_view::npos ? end : end - start);
    for (const char c : line) FUZZ_CHECK(c >= 32 && c <= 126);
    FUZZ_CHECK(line.size() <= 998);
    if (!line.starts_with(' ')) {
      const std::size_t colon = line.find(':');
      FUZZ_CHECK(colon != std::string_view::npos);
      std::string name(line.substr(0, colon));
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      FUZZ_CHECK(kOurs.count(name) == 1);
      FUZZ_CHECK(seen.insert(name).second);
    }
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  FUZZ_CHECK(seen.count("from") == (from ? 1u : 0u));
  FUZZ_CHECK(seen.count("cc") == (cc ? 1u : 0u));
  FUZZ_CHECK(seen.count("to") == 1 && seen.count("subject") == 1 && seen.count("message-id") == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fields f = fieldsOf(std::string_view(reinterpret_cast<const char*>(data), size));
  // The address and the copy are checked before a mail is built.
  const AddressCheck to = checkAddress(f.to), cc = checkAddress(f.cc);
  const OutgoingMail mail{f.from, to.result ? to.address : "ana@example.si", cc.result ? cc.address : "", f.subject,
                          f.body, {picturePath()}, {}, {std::string(kShown), "GR-20170101093005.png", f.subject}};

  std::string message;
  const Result built = stack::buildMimeMessage(mail, message, LineEnds::Crlf);
  if (!built) {
    FUZZ_CHECK(built.failure == MailFailure::SenderInvalid || built.failure == MailFailure::ControlCharacters ||
               built.failure == MailFailure::RecipientChanged || built.failure == MailFailure::MessageNotBuilt);
    return 0;
  }
  FUZZ_CHECK(onlyCrlfLineEnds(message));
  const std::size_t headersEnd = message.find("\r\n\r\n");
  FUZZ_CHECK(headersEnd != std::string::npos);
  checkHeaders(std::string_view(message).substr(0, headersEnd), !mail.from.empty(), !mail.cc.empty());

  const test::ReadMail read = test::readMail(message);
  FUZZ_CHECK(read.to == mail.to);
  FUZZ_CHECK(!read.hasBcc);
  if (!mail.from.empty()) {
    const SenderCheck sender = checkSender(mail.from);
    FUZZ_CHECK(read.from.ends_with(" <" + sender.address + ">"));
    if (isUtf8(sender.name))
      FUZZ_CHECK(withSingleSpaces(read.from) == withSingleSpaces(sender.name + " <" + sender.address + ">"));
  }
  if (isUtf8(mail.subject) && !hasControlCharacters(mail.subject))
    FUZZ_CHECK(withSingleSpaces(read.subject) == withSingleSpaces(mail.subject));
  FUZZ_CHECK(read.body == withCrlf(mail.body));
  FUZZ_CHECK(read.attachments.size() == 1 && read.attachments[0].second == kPicture);
  FUZZ_CHECK(read.shown.size() == 1 && read.shown[0].second == kShown);

  // For sendmail: the same lines, each ending in LF alone.
  std::string forSendmail;
  FUZZ_CHECK(stack::buildMimeMessage(mail, forSendmail, LineEnds::Lf));
  FUZZ_CHECK(forSendmail.find('\r') == std::string::npos);
  return 0;
}
