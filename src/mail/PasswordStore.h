// Where the account's password is kept between runs: the desktop's keyring,
// never the settings file. The window and the command line each bring their
// own way of reaching the keyring.
#pragma once

#include <optional>
#include <string>

#include "mail/MailSettings.h"

namespace lumora {

class PasswordStore {
 public:
  virtual ~PasswordStore() = default;
  // The stored password; none when nothing is stored or no keyring answers.
  virtual std::optional<std::string> read(const std::string& account) = 0;
  // False when no keyring answers: the caller keeps the password in memory only.
  virtual bool write(const std::string& account, const std::string& password) = 0;
};

// The name the password of these settings is kept under: user@host.
inline std::string keyringAccount(const MailSettings& settings) { return settings.user + "@" + settings.host; }

// The service the passwords are kept under in the keyring.
inline constexpr const char* kKeyringService = "lumora-mail";

}  // namespace lumora
