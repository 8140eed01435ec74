// Keeps or reads a password in the desktop's keyring as the window does
// (QtKeychain) or as lumora-render does (libsecret), for the keyring tests.
// A program of its own, because GLib ends a process whose session bus goes
// away, and each test stops the bus it started.
//
//   lumora_keyring_entry window|render keep|read ACCOUNT [EVENTS_MS]
//
// keep: the password from standard input; read: the password on standard
// output, exit 1 when none is kept. With EVENTS_MS the program goes on
// running its events until that long after it started, as the window does
// after asking the keyring (it shows the next prompt), and says on standard
// error how often a timer of 100 ms fired while the keyring was asked.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "app/QtKeyring.h"
#include "mail/SecretKeyring.h"

namespace {

// Asks the keyring, counting the timer's ticks meanwhile.
int ask(lumora::PasswordStore& keyring, const std::string& what, const std::string& account, int& ticks) {
  QTimer timer;
  timer.setInterval(100);
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start();
  int exitCode = 0;
  if (what == "keep") {
    const std::string password(std::istreambuf_iterator<char>(std::cin), {});
    exitCode = keyring.write(account, password) ? 0 : 1;
  } else if (const std::optional<std::string> password = keyring.read(account)) {
    std::cout << *password << std::flush;
  } else {
    exitCode = 1;
  }
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // QtKeychain's jobs finish in an event loop
  QElapsedTimer running;
  running.start();
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: lumora_keyring_entry window|render keep|read ACCOUNT [EVENTS_MS]\n";
    return 2;
  }
  const std::string by = argv[1], what = argv[2], account = argv[3];
  std::unique_ptr<lumora::PasswordStore> keyring;
  if (by == "window") keyring = std::make_unique<lumora::QtKeyring>();
  else keyring = std::make_unique<lumora::SecretKeyring>();
  int ticks = 0;
  const int exitCode = ask(*keyring, what, account, ticks);
  if (argc == 5) {
    std::cerr << "timer ticks while the keyring was asked: " << ticks << "\n";
    QTimer::singleShot(std::max<qint64>(0, std::stoll(argv[4]) - running.elapsed()), &app, &QCoreApplication::quit);
    app.exec();
  }
  return exitCode;
}
