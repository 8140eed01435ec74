#include "app/MailSender.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMetaObject>

#include "app/Language.h"
#include "app/MailSettingsDialog.h"
#include "app/PortalEmail.h"
#include "mail/MailAddress.h"
#include "mail/MailAutomation.h"
#include "mail/Sendmail.h"
#include "mail/Smtp.h"
#include "output/Messages.h"

namespace lumora {

MailSender::MailSender(QWidget* window, PasswordStore& keyring, Automation* mailProgram, Report status, Report failure)
    : QObject(window),
      window_(window),
      keyring_(keyring),
      mailProgram_(mailProgram),
      status_(std::move(status)),
      report_(std::move(failure)) {}

MailSender::~MailSender() {
  cancel();
  if (worker_.joinable()) worker_.join();
}

bool MailSender::ensureRoute() {
  if (mailProgram_) return true;
  MailSettings settings = readMailSettings(mailSettingsPath());
  if (settings.route != RouteChoice::NotChosen) return true;
  switch (askMailRoute(window_)) {
    case RouteChoice::NotChosen: return false;
    case RouteChoice::Smtp:
      editSettings();
      return readMailSettings(mailSettingsPath()).route != RouteChoice::NotChosen;
    case RouteChoice::Program: settings.route = RouteChoice::Program; break;
    case RouteChoice::Sendmail: settings.route = RouteChoice::Sendmail; break;
  }
  saveMailSettings(settings, mailSettingsPath());
  return true;
}

void MailSender::editSettings() {
  MailSettingsDialog dialog(readMailSettings(mailSettingsPath()), window_);
  if (dialog.exec() != QDialog::Accepted) return;
  const MailSettings settings = dialog.settings();
  if (!saveMailSettings(settings, mailSettingsPath()))
    report_(tr("Nastavitev pošte ni bilo mogoče shraniti v %1.").arg(QString::fromStdString(mailSettingsPath())));
  if (const std::string password = dialog.password(); !password.empty()) {
    const std::string account = keyringAccount(settings);
    passwords_[account] = password;  // the keyring may not answer: this session knows it anyway
    keyring_.write(account, password);
  }
}

// The password of the account: known this session, in the keyring, or asked.
std::string MailSender::passwordFor(const MailSettings& settings) {
  const std::string account = keyringAccount(settings);
  if (auto known = passwords_.find(account); known != passwords_.end()) return known->second;
  if (std::optional<std::string> stored = keyring_.read(account); stored && !stored->empty())
    return passwords_[account] = *stored;
  bool ok = false;
  const QString typed = QInputDialog::getText(window_, tr("Geslo za poštni račun"),
                                              tr("Geslo za %1:").arg(QString::fromStdString(account)),
                                              QLineEdit::Password, QString(), &ok);
  if (!ok || typed.isEmpty()) return {};
  return passwords_[account] = typed.toStdString();
}

std::shared_ptr<MailRoute> MailSender::routeFor(const MailSettings& settings, Result& problem) {
  const SendLimits limits{timeout_, &cancelled_};
  switch (settings.route) {
    case RouteChoice::Smtp: {
      std::string password;
      if (!settings.user.empty() && settings.security != Security::None) {
        password = passwordFor(settings);
        if (password.empty()) {
          problem = failed(Failure::PasswordMissing);
          return nullptr;
        }
      }
      return std::make_shared<SmtpRoute>(smtpAccountOf(settings, std::move(password)), limits);
    }
    case RouteChoice::Program: return std::make_shared<PortalEmailRoute>(limits);
    case RouteChoice::Sendmail: return std::make_shared<SendmailRoute>(kSendmailPath, limits);
    case RouteChoice::NotChosen: break;
  }
  problem = failed(Failure::MailNotSetUp);
  return nullptr;
}

void MailSender::send(const GreetingMail& mail) {
  if (busy()) return;
  if (mailProgram_) {
    sendingEnded(mailGreeting(mail, *mailProgram_), RouteChoice::Smtp, checkAddress(mail.address).address, {});
    return;
  }
  const MailSettings settings = readMailSettings(mailSettingsPath());
  Result problem;
  std::shared_ptr<MailRoute> route = routeFor(settings, problem);
  if (!route) {
    report_(notSentSentence(problem));
    return;
  }
  // The program's own sender for the account and the mail program; the
  // machine's mail system knows its own unless one is set.
  auto mailProgram = std::make_shared<MailAutomation>(route, settings.from);
  cancelled_ = false;
  worker_ = std::thread([this, mail, mailProgram, route = settings.route, account = keyringAccount(settings)] {
    const Result result = mailGreeting(mail, *mailProgram);
    QMetaObject::invokeMethod(
        this, [this, result, route, address = checkAddress(mail.address).address, account] { sendingEnded(result, route, address, account); },
        Qt::QueuedConnection);
  });
}

void MailSender::sendingEnded(Result result, RouteChoice route, std::string address, std::string account) {
  if (worker_.joinable()) worker_.join();
  if (result.failure == Failure::LoginRefused) passwords_.erase(account);  // asked again next time
  if (result.failure != Failure::MailCancelled) {
    if (!result)
      report_(notSentSentence(result));
    else
      status_(route == RouteChoice::Program ? preparedSentence() : sentSentence(address));
  }
  emit finished();
}

}  // namespace lumora
