#include "commands/ExitStatus.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "commands/ListFailures.h"
#include "mail/MailFailures.h"

namespace lumora {

namespace {

constexpr Failure kPassing[] = {
    Failure::DiskFull,
    ListFailure::FolderInUse,  // the other run ends
    MailFailure::ServerUnreachable,
    MailFailure::ConnectionDropped,
    MailFailure::MailTimedOut,
    MailFailure::MailDeadlinePassed,
    MailFailure::MailCancelled,
};

// Failures that carry the server's reply: a 4xx reply says "not now".
constexpr Failure kRefusals[] = {
    MailFailure::SenderRefused,
    MailFailure::RecipientRefused,
    MailFailure::ServerRefused,
};

bool isTemporaryReply(std::string_view words) {
  const auto digit = [&](std::size_t k) { return std::isdigit(static_cast<unsigned char>(words[k])) != 0; };
  return words.size() >= 3 && words[0] == '4' && digit(1) && digit(2) &&
         (words.size() == 3 || words[3] == ' ' || words[3] == '-');
}

// A reply code of the 400s at the start of the server's words, or after the
// address and ": " that come before them.
bool startsWithTemporaryReply(std::string_view words) {
  if (isTemporaryReply(words)) return true;
  const auto colon = words.find(": ");
  return colon != std::string_view::npos && isTemporaryReply(words.substr(colon + 2));
}

bool passes(const Result& r) {
  if (std::find(std::begin(kPassing), std::end(kPassing), r.failure) != std::end(kPassing)) return true;
  return std::find(std::begin(kRefusals), std::end(kRefusals), r.failure) != std::end(kRefusals) &&
         startsWithTemporaryReply(r.details);
}

}  // namespace

bool mayPassLater(const Result& outcome) {
  for (const Result* r = &outcome; r; r = r->cause.get())
    if (passes(*r)) return true;
  return false;
}

int exitStatusOf(const Result& outcome, int otherwise) {
  return mayPassLater(outcome) ? ExitStatus::TryAgain : otherwise;
}

}  // namespace lumora
