// The desktop's keyring through libsecret (the Secret Service), for the
// command line: it finds the passwords the window keeps there with QtKeychain,
// under the same schema and attributes.
#pragma once

#include "mail/PasswordStore.h"

namespace lumora {

class SecretKeyring final : public PasswordStore {
 public:
  std::optional<std::string> read(const std::string& account) override;
  bool write(const std::string& account, const std::string& password) override;
};

}  // namespace lumora
