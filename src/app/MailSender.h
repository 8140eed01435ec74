// The window's side of sending: which route (asked once), the account's
// password (from the keyring, or asked and kept for the session; asked again
// once the server has refused it), and the send itself on a thread of its
// own, so that the window stays responsive.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "mail/MailRoute.h"
#include "mail/MailSettings.h"
#include "mail/PasswordStore.h"
#include "commands/MailAutomation.h"
#include "commands/SendCommand.h"

namespace lumora {

class MailSender final : public QObject {
  Q_OBJECT

 public:
  using Report = std::function<void(const QString&)>;

  // Reports what a send did through `status` and why one failed through
  // `failure`, on the window's thread. With `mailProgram` (tests) every send
  // goes to it at once instead of by the route of the settings.
  MailSender(QWidget* window, PasswordStore& keyring, MailAutomation* mailProgram, Report status, Report failure);
  ~MailSender() override;  // a send still running is stopped and waited for

  // A send is being prepared (the keyring asked) or under way.
  bool busy() const { return preparing_ || worker_.joinable(); }

  // The route of the settings; the first send asks for one. False: cancelled.
  bool ensureRoute();
  // Sends on a thread of its own; the outcome is reported when it ends.
  void send(const GreetingMail& mail);
  // Stops a running send soon (the user's Cancel, or the program is ending):
  // it ends as cancelled, unless the mail had already gone.
  void cancel() { cancelled_ = true; }

  // The mail settings dialog; its settings are saved when accepted. False: cancelled.
  bool editSettings();

  // How long a peer may stay silent (tests shorten it).
  void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

 signals:
  void started();   // a send is under way on its thread
  void finished();  // a send has ended and been reported

 private:
  // What the password prompt gave.
  struct PasswordAnswer {
    std::string password;         // empty: none (cancelled)
    bool settingsWanted = false;  // the mail settings were chosen instead
  };

  std::shared_ptr<MailRoute> routeFor(const MailSettings& settings, std::string password, Result& problem);
  PasswordAnswer passwordFor(const MailSettings& settings);
  PasswordAnswer askPassword(const std::string& account);
  void sendingEnded(Result result, RouteChoice route, std::string address, std::string account);

  QPointer<QWidget> window_;
  PasswordStore& keyring_;
  MailAutomation* mailProgram_;  // tests' own, or none
  Report status_;
  Report report_;
  std::map<std::string, std::string> passwords_;  // for this session only, by account
  std::set<std::string> fromKeyring_;  // accounts whose password of the session is the keyring's
  std::map<std::string, bool> refused_;  // accounts whose server refused their password; true: the keyring's
  bool preparing_ = false;               // send() is asking for the password
  std::chrono::milliseconds timeout_ = std::chrono::seconds(60);
  std::atomic<bool> cancelled_{false};
  std::thread worker_;
};

}  // namespace lumora
