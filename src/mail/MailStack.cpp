#include "mail/MailStack.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "mail/SecretKeyring.h"
#include "mail/MailFailures.h"

namespace lumora {

namespace {

// The module sits where the installation puts it relative to the program's
// bin folder; the build tree lays out its bin and lib folders alike.
std::filesystem::path mailStackPath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return program.parent_path() / LUMORA_MAIL_STACK_FROM_BIN;
}

LoadedMailStack load() {
  const std::string path = mailStackPath().string();
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return {nullptr, failed(MailFailure::MailStackMissing, dlerror())};
  const auto entry = reinterpret_cast<MailStackEntry>(dlsym(module, kMailStackEntry));
  if (!entry) return {nullptr, failed(MailFailure::MailStackMissing, path + ": " + kMailStackEntry + " is missing")};
  return {entry(), {}};
}

}  // namespace

const LoadedMailStack& mailStack() {
  static const LoadedMailStack loaded = load();
  return loaded;
}

Result buildMimeMessage(const OutgoingMail& mail, std::string& message, LineEnds ends) {
  const LoadedMailStack& stack = mailStack();
  return stack.table ? stack.table->buildMimeMessage(mail, message, ends) : stack.failure;
}

Result SmtpRoute::deliver(const OutgoingMail& mail) {
  const LoadedMailStack& stack = mailStack();
  return stack.table ? stack.table->deliverBySmtp(account_, limits_, mail) : stack.failure;
}

// Without the module no keyring can be reached, which the callers already handle.
std::optional<std::string> SecretKeyring::read(const std::string& account) {
  const LoadedMailStack& stack = mailStack();
  return stack.table ? stack.table->readKeyring(account) : std::nullopt;
}

bool SecretKeyring::write(const std::string& account, const std::string& password) {
  const LoadedMailStack& stack = mailStack();
  return stack.table && stack.table->writeKeyring(account, password);
}

}  // namespace lumora
