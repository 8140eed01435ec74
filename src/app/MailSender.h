// The window's side of sending: which route (asked once), the account's
// password (from the keyring, or asked and kept for the session), and the
// send itself on a thread of its own, so that the window stays responsive.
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
#include <string>
#include <thread>

#include "mail/MailRoute.h"
#include "mail/MailSettings.h"
#include "mail/PasswordStore.h"
#include "output/SendCommand.h"

namespace lumora {

class MailSender final : public QObject {
  Q_OBJECT

 public:
  using Report = std::function<void(const QString&)>;

  // Reports what a send did through `status` and why one failed through
  // `failure`, on the window's thread. With `mailProgram` (tests) every send
  // goes to it at once instead of by the route of the settings.
  MailSender(QWidget* window, PasswordStore& keyring, Automation* mailProgram, Report status, Report failure);
  ~MailSender() override;  // a send still running is stopped and waited for

  bool busy() const { return worker_.joinable(); }

  // The route of the settings; the first send asks for one. False: cancelled.
  bool ensureRoute();
  // Sends on a thread of its own; the outcome is reported when it ends.
  void send(const GreetingMail& mail);
  // Stops a running send soon (the program is ending).
  void cancel() { cancelled_ = true; }

  // The mail settings dialog; its settings are saved when accepted.
  void editSettings();

  // How long a peer may stay silent (tests shorten it).
  void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

 signals:
  void finished();  // a send has ended and been reported

 private:
  std::shared_ptr<MailRoute> routeFor(const MailSettings& settings, Result& problem);
  std::string passwordFor(const MailSettings& settings);
  void sendingEnded(Result result, RouteChoice route, std::string address, std::string account);

  QPointer<QWidget> window_;
  PasswordStore& keyring_;
  Automation* mailProgram_;  // tests' own, or none
  Report status_;
  Report report_;
  std::map<std::string, std::string> passwords_;  // for this session only, by account
  std::chrono::milliseconds timeout_ = std::chrono::seconds(60);
  std::atomic<bool> cancelled_{false};
  std::thread worker_;
};

}  // namespace lumora
