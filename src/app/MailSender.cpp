#include "app/MailSender.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Language.h"
#include "app/MailSettingsDialog.h"
#include "app/PortalEmail.h"
#include "mail/MailAddress.h"
#include "mail/Sendmail.h"
#include "mail/Smtp.h"
#include "commands/Messages.h"
#include "mail/MailFailures.h"

namespace lumora {

MailSender::MailSender(QWidget* window, PasswordStore& keyring, MailAutomation* mailProgram, Report status, Report failure)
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

bool MailSender::editSettings() {
  MailSettingsDialog dialog(readMailSettings(mailSettingsPath()), window_);
  if (dialog.exec() != QDialog::Accepted) return false;
  const MailSettings settings = dialog.settings();
  if (!saveMailSettings(settings, mailSettingsPath()))
    report_(tr("Nastavitev pošte ni bilo mogoče shraniti v %1.").arg(QString::fromStdString(mailSettingsPath())));
  if (const std::string password = dialog.password(); !password.empty()) {
    const std::string account = keyringAccount(settings);
    passwords_[account] = password;  // the keyring may not answer: this session knows it anyway
    refused_.erase(account);
    fromKeyring_.insert(account);
    keyring_.write(account, password);
  }
  return true;
}

// The password of the account: known this session, in the keyring, or asked.
// Once the server has refused it, it is asked for again, never taken from
// the keyring (which may hold the refused one), and the prompt says why.
MailSender::PasswordAnswer MailSender::passwordFor(const MailSettings& settings) {
  const std::string account = keyringAccount(settings);
  if (auto known = passwords_.find(account); known != passwords_.end()) return {known->second};
  if (!refused_.contains(account)) {
    if (std::optional<std::string> stored = keyring_.read(account); stored && !stored->empty()) {
      fromKeyring_.insert(account);
      return {passwords_[account] = *stored};
    }
  }
  PasswordAnswer answer = askPassword(account);
  if (!answer.password.empty()) {
    passwords_[account] = answer.password;
    fromKeyring_.erase(account);
  }
  return answer;
}

// The password prompt. After a refusal it says so and offers the mail
// settings (Ctrl+, as in the window), where the user name or the server may
// be put right too.
MailSender::PasswordAnswer MailSender::askPassword(const std::string& account) {
  constexpr int kSettingsWanted = 2;  // the dialog's result for the settings button
  const QString name = QString::fromStdString(account);
  QDialog dialog(window_);
  dialog.setObjectName("PasswordPrompt");
  dialog.setWindowTitle(tr("Geslo za poštni račun"));
  auto* label = new QLabel(refused_.contains(account)
                               ? tr("Strežnik je zavrnil uporabniško ime ali geslo za %1.\n"
                                    "Vpišite geslo znova ali popravite nastavitve pošte (%2).")
                                     .arg(name, QKeySequence(Qt::CTRL | Qt::Key_Comma).toString(QKeySequence::NativeText))
                               : tr("Geslo za %1:").arg(name),
                           &dialog);
  label->setObjectName("reason");
  auto* password = new QLineEdit(&dialog);
  password->setObjectName("password");
  password->setEchoMode(QLineEdit::Password);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (refused_.contains(account)) {
    QPushButton* settings = buttons->addButton(tr("Nastavitve pošte ..."), QDialogButtonBox::ActionRole);
    settings->setObjectName("mailSettings");
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    connect(settings, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(kSettingsWanted); });
  }
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(label);
  layout->addWidget(password);
  layout->addWidget(buttons);

  const int result = dialog.exec();
  if (result == kSettingsWanted) return {{}, true};
  if (result != QDialog::Accepted) return {};
  return {password->text().toStdString()};
}

std::shared_ptr<MailRoute> MailSender::routeFor(const MailSettings& settings, std::string password, Result& problem) {
  const SendLimits limits{timeout_, &cancelled_};
  switch (settings.route) {
    case RouteChoice::Smtp: return std::make_shared<SmtpRoute>(smtpAccountOf(settings, std::move(password)), limits);
    case RouteChoice::Program: return std::make_shared<PortalEmailRoute>(limits);
    case RouteChoice::Sendmail: return std::make_shared<SendmailRoute>(kSendmailPath, limits);
    case RouteChoice::NotChosen: break;
  }
  problem = failed(MailFailure::MailNotSetUp);
  return nullptr;
}

void MailSender::send(const GreetingMail& mail) {
  if (busy()) return;
  if (mailProgram_) {
    sendingEnded(mailGreeting(mail, *mailProgram_), RouteChoice::Smtp, checkAddress(mail.address).address, {});
    return;
  }
  const MailSettings settings = readMailSettings(mailSettingsPath());
  std::string password;
  if (settings.route == RouteChoice::Smtp && !settings.user.empty() && settings.security != Security::None) {
    preparing_ = true;  // the keyring may take long to answer: the window goes on meanwhile
    const PasswordAnswer answer = passwordFor(settings);
    preparing_ = false;
    if (answer.settingsWanted) {
      if (editSettings()) send(mail);  // with the settings as they are now
      return;
    }
    if (answer.password.empty()) {
      report_(notSentSentence(failed(MailFailure::PasswordMissing)));
      return;
    }
    password = answer.password;
  }
  Result problem;
  std::shared_ptr<MailRoute> route = routeFor(settings, std::move(password), problem);
  if (!route) {
    report_(notSentSentence(problem));
    return;
  }
  // The program's own sender for the account and the mail program; the
  // machine's mail system knows its own unless one is set. The picture goes
  // as the settings say.
  GreetingMail greeting = mail;
  greeting.pictureInMail = settings.picture;
  auto mailProgram = std::make_shared<MailProgramStandIn>(route, settings.from, greeting);
  cancelled_ = false;
  worker_ = std::thread([this, mail, mailProgram, route = settings.route, account = keyringAccount(settings)] {
    const Result result = mailGreeting(mail, *mailProgram);
    QMetaObject::invokeMethod(
        this, [this, result, route, address = checkAddress(mail.address).address, account] { sendingEnded(result, route, address, account); },
        Qt::QueuedConnection);
  });
  emit started();
}

void MailSender::sendingEnded(Result result, RouteChoice route, std::string address, std::string account) {
  if (worker_.joinable()) worker_.join();
  if (result.failure == MailFailure::LoginRefused) {  // asked again next time
    passwords_.erase(account);
    bool& keyringsRefused = refused_[account];
    keyringsRefused = keyringsRefused || fromKeyring_.contains(account);
  } else if (auto refused = refused_.find(account); result && refused != refused_.end()) {
    // The server took the password typed after the keyring's was refused:
    // the keyring keeps the one that works from now on.
    if (refused->second) keyring_.write(account, passwords_[account]);
    refused_.erase(refused);
  }
  if (result.failure == MailFailure::MailCancelled)
    status_(notSentSentence(result));  // the user's own choice: no message box for it
  else if (!result)
    report_(notSentSentence(result));
  else
    status_(route == RouteChoice::Program ? preparedSentence() : sentSentence(address));
  emit finished();
}

}  // namespace lumora
