// The desktop's keyring through QtKeychain (the Secret Service or KWallet).
#pragma once

#include "mail/PasswordStore.h"

namespace lumora {

class QtKeyring final : public PasswordStore {
 public:
  std::optional<std::string> read(const std::string& account) override;
  bool write(const std::string& account, const std::string& password) override;
};

}  // namespace lumora
