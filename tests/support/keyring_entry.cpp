// Keeps or reads a password in the desktop's keyring as the window does
// (QtKeychain) or as lumora-render does (libsecret), for the keyring tests.
// A program of its own, because GLib ends a process whose session bus goes
// away, and each test stops the bus it started.
//
//   lumora_keyring_entry window|render keep|read ACCOUNT
//
// keep: the password from standard input; read: the password on standard
// output, exit 1 when none is kept.
#include <QCoreApplication>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "app/QtKeyring.h"
#include "mail/SecretKeyring.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // QtKeychain's jobs finish in an event loop
  if (argc != 4) {
    std::cerr << "usage: lumora_keyring_entry window|render keep|read ACCOUNT\n";
    return 2;
  }
  const std::string by = argv[1], what = argv[2], account = argv[3];
  std::unique_ptr<lumora::PasswordStore> keyring;
  if (by == "window") keyring = std::make_unique<lumora::QtKeyring>();
  else keyring = std::make_unique<lumora::SecretKeyring>();
  if (what == "keep") {
    const std::string password(std::istreambuf_iterator<char>(std::cin), {});
    return keyring->write(account, password) ? 0 : 1;
  }
  const std::optional<std::string> password = keyring->read(account);
  if (!password) return 1;
  std::cout << *password;
  return 0;
}
