/*
 * Edits and stores the mail settings used when a greeting is sent. The dialog fills its widgets
 * from a MailSettings, updateFields keeps the enabled fields and the note in step with the chosen
 * route, encryption and language, and settings() reads the widgets back into a MailSettings.
 * accept() closes only when problem() finds nothing, else the reason goes into the note.
 * saveMailSettings writes a MailSettings to the [mail] group of an INI file, and askMailRoute asks
 * how to send.
 */
#include "app/MailSettingsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>

#include "app/Language.h"
#include "commands/MailText.h"
#include "mail/MailAddress.h"
#include "mail/Sendmail.h"

namespace lumora {

namespace {

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

// Common providers' servers; the user may still change every field.
struct Preset {
  const char* name;
  const char* host;
  int port;
  Security security;
};
// Order matters: presetChosen takes the preset combo's index minus one, its first item being the
// custom server.
constexpr Preset kPresets[] = {
    {"Gmail", "smtp.gmail.com", 587, Security::StartTls},
    {"Outlook.com", "smtp-mail.outlook.com", 587, Security::StartTls},
    {"Yahoo", "smtp.mail.yahoo.com", 465, Security::Tls},
    {"GMX", "mail.gmx.net", 587, Security::StartTls},
    {"iCloud", "smtp.mail.me.com", 587, Security::StartTls},
};

// The sender as the settings keep it: "Name <address>", or the address alone;
// quotes and angle brackets have no place in the name.
std::string senderText(const QString& name, const QString& address) {
  const std::string a = address.trimmed().toStdString();
  const QString n = QString(name).remove(QRegularExpression("[\"<>]")).trimmed();
  if (n.isEmpty()) return a;
  const bool needsQuotes = n.contains(QLatin1Char(',')) || n.contains(QLatin1Char(';'));
  return (needsQuotes ? "\"" + n.toStdString() + "\"" : n.toStdString()) + " <" + a + ">";
}

void selectData(QComboBox* box, const QString& data) {
  const int index = box->findData(data);
  // When no item carries the data, the box keeps its current item, for a fresh box the first.
  if (index >= 0) box->setCurrentIndex(index);
}

}  // namespace

MailSettingsDialog::MailSettingsDialog(const MailSettings& settings, QWidget* parent) : QDialog(parent) {
  setObjectName("MailSettingsDialog");
  setWindowTitle(tr("Nastavitve pošte"));
  addFields(settings);
  // Run once before the dialog shows, so the enabled fields and the note match the settings given;
  // later it runs on each change of route, encryption or language.
  updateFields();
}

void MailSettingsDialog::addFields(const MailSettings& settings) {
  auto* form = new QFormLayout(this);
  const auto add = [&](const char* name, auto* widget, const QString& label) {
    widget->setObjectName(name);
    form->addRow(label, widget);
    return widget;
  };

  route_ = add("route", new QComboBox, tr("Pošiljanje:"));
  route_->addItem(tr("z mojim poštnim računom (SMTP)"), "smtp");
  route_->addItem(tr("z mojim poštnim programom"), "program");
  // Without sendmail a saved sendmail route finds no item, and the combo stays on its first item,
  // the own account.
  if (hasSendmail()) route_->addItem(tr("s poštnim sistemom računalnika (sendmail)"), "sendmail");
  selectData(route_, fromUtf8(routeName(settings.route == RouteChoice::NotChosen ? RouteChoice::Smtp : settings.route)));

  preset_ = add("preset", new QComboBox, tr("Ponudnik:"));
  preset_->addItem(tr("drug ali lasten strežnik"));
  for (const Preset& p : kPresets) preset_->addItem(p.name);

  host_ = add("host", new QLineEdit(fromUtf8(settings.host)), tr("Strežnik za pošiljanje:"));
  port_ = add("port", new QSpinBox, tr("Vrata:"));
  port_->setRange(1, 65535);
  // A stored port outside 1 to 65535 shows as 587 rather than being clamped by the spin box.
  port_->setValue(settings.port >= 1 && settings.port <= 65535 ? settings.port : 587);
  security_ = add("security", new QComboBox, tr("Šifriranje:"));
  security_->addItem(tr("STARTTLS (običajno vrata 587)"), "starttls");
  security_->addItem(tr("TLS (običajno vrata 465)"), "tls");
  security_->addItem(tr("brez šifriranja (le za strežnike brez prijave)"), "none");
  selectData(security_, fromUtf8(securityName(settings.security)));
  user_ = add("user", new QLineEdit(fromUtf8(settings.user)), tr("Uporabniško ime:"));
  password_ = add("password", new QLineEdit, tr("Geslo:"));
  password_->setEchoMode(QLineEdit::Password);
  // Left empty, the stored password stays: MailSender::editSettings stores one only when
  // password() is not empty.
  password_->setPlaceholderText(tr("nespremenjeno"));

  const SenderCheck sender = checkSender(settings.from);
  senderName_ = add("senderName", new QLineEdit(fromUtf8(sender.name)), tr("Vaše ime:"));
  // When the stored sender cannot be split into name and address, its whole text goes into the
  // address field so nothing is lost.
  senderAddress_ = add("senderAddress",
                       new QLineEdit(fromUtf8(sender.result ? sender.address : settings.from)), tr("Vaš naslov:"));
  caFile_ = add("caFile", new QLineEdit(fromUtf8(settings.caFile)), tr("Dodatno potrdilo overitelja (PEM):"));
  caFile_->setPlaceholderText(tr("ni potrebno"));

  language_ = add("language", new QComboBox, tr("Jezik pošte:"));
  language_->addItem(tr("jezik okna"), QString());
  language_->addItem(tr("slovenščina"), "sl");
  language_->addItem(tr("angleščina"), "en");
  selectData(language_, fromUtf8(settings.language));
  subject_ = add("subject", new QLineEdit(fromUtf8(settings.subject)), tr("Zadeva:"));
  subject_->setToolTip(tr("{name} je ime prijatelja, {own} vaše ime."));
  connect(language_, &QComboBox::currentIndexChanged, this, &MailSettingsDialog::updateFields);

  note_ = new QLabel;
  note_->setObjectName("note");
  note_->setWordWrap(true);
  form->addRow(note_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  form->addRow(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &MailSettingsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &MailSettingsDialog::reject);
  // activated rather than currentIndexChanged, so choosing the same provider again refills host,
  // port and encryption, and only the user's choice triggers it.
  connect(preset_, &QComboBox::activated, this, &MailSettingsDialog::presetChosen);
  connect(route_, &QComboBox::currentIndexChanged, this, &MailSettingsDialog::updateFields);
  connect(security_, &QComboBox::currentIndexChanged, this, &MailSettingsDialog::updateFields);
}

void MailSettingsDialog::presetChosen(int index) {
  if (index < 1) return;
  // For example index 3 is kPresets[2], Yahoo, with port 465 and TLS.
  const Preset& p = kPresets[index - 1];
  host_->setText(p.host);
  port_->setValue(p.port);
  selectData(security_, fromUtf8(securityName(p.security)));
}

// The account's fields count only for the own account; without encryption
// no password is sent, and the dialog says so.
void MailSettingsDialog::updateFields() {
  const QString language = language_->currentData().toString();
  // The subject placeholder uses the window's language for the first item, and Slovenian for a
  // name mailLanguageNamed does not know.
  const MailLanguage shown = language.isEmpty() ? (windowLanguage() == Language::English ? MailLanguage::English : MailLanguage::Slovenian)
                                                : mailLanguageNamed(language.toStdString()).value_or(MailLanguage::Slovenian);
  subject_->setPlaceholderText(fromUtf8(defaultSubject(shown)));
  const bool account = route_->currentData().toString() == "smtp";
  for (QWidget* field : std::initializer_list<QWidget*>{preset_, host_, port_, security_, user_, password_, caFile_})
    field->setEnabled(account);
  const bool unencrypted = security_->currentData().toString() == "none";
  // Disabling the field also makes password() return nothing, so no password reaches the keyring
  // for an unencrypted account.
  password_->setEnabled(account && !unencrypted);
  if (!account)
    note_->setText(tr("Voščilo boste poslali iz okna svojega poštnega programa."));
  else if (unencrypted)
    note_->setText(tr("Brez šifriranja se geslo nikoli ne pošlje: uporabniško ime pustite prazno."));
  else
    note_->setText(tr("Geslo se shrani v shrambo gesel namizja; kjer je ni, ga program vpraša ob pošiljanju."));
}

MailSettings MailSettingsDialog::settings() const {
  MailSettings s;
  const std::string route = route_->currentData().toString().toStdString();
  // Compares the combo's data with routeName of each route; with no match s.route is left as
  // MailSettings sets it.
  for (RouteChoice r : {RouteChoice::Smtp, RouteChoice::Program, RouteChoice::Sendmail})
    if (routeName(r) == route) s.route = r;
  s.host = host_->text().trimmed().toStdString();
  s.port = port_->value();
  const std::string security = security_->currentData().toString().toStdString();
  for (Security k : {Security::StartTls, Security::Tls, Security::None})
    if (securityName(k) == security) s.security = k;
  s.user = user_->text().trimmed().toStdString();
  s.from = senderText(senderName_->text(), senderAddress_->text());
  s.caFile = caFile_->text().trimmed().toStdString();
  s.language = language_->currentData().toString().toStdString();
  s.subject = subject_->text().trimmed().toStdString();
  return s;
}

// Empty whenever the field is disabled, whatever had been typed into it.
std::string MailSettingsDialog::password() const { return password_->isEnabled() ? password_->text().toStdString() : ""; }

QString MailSettingsDialog::problem() const {
  const MailSettings s = settings();
  // The subject is checked for every route; the server, login and sender checks below apply only
  // to the own account.
  if (const Result subject = checkMailTemplate(s.subject, MailPart::Subject); !subject)
    return tr("Zadeva: %1.").arg(failureReason(subject));
  if (s.route != RouteChoice::Smtp) return {};
  if (s.host.empty()) return tr("Vpišite strežnik za pošiljanje.");
  // Mirrors updateFields: a user name without encryption would mean a login over a plain
  // connection.
  if (s.security == Security::None && !s.user.empty())
    return tr("Geslo se ne pošilja po nešifrirani povezavi: izberite STARTTLS ali TLS ali pustite uporabniško ime prazno.");
  if (!checkSender(s.from).result) return tr("Vpišite svoj elektronski naslov, na primer ana@domena.si.");
  return {};
}

void MailSettingsDialog::accept() {
  if (const QString why = problem(); !why.isEmpty()) {
    // The reason stays in the note until the next updateFields, and the dialog stays open.
    note_->setText(why);
    return;
  }
  QDialog::accept();
}

bool saveMailSettings(const MailSettings& s, const std::string& path) {
  QSettings file(fromUtf8(path), QSettings::IniFormat);
  // Only keys of the [mail] group are set; other groups in the same file keep their values.
  file.beginGroup("mail");
  file.setValue("route", fromUtf8(routeName(s.route)));
  file.setValue("host", fromUtf8(s.host));
  file.setValue("port", s.port);
  file.setValue("security", fromUtf8(securityName(s.security)));
  file.setValue("user", fromUtf8(s.user));
  file.setValue("from", fromUtf8(s.from));
  file.setValue("cafile", fromUtf8(s.caFile));
  file.setValue("subject", fromUtf8(s.subject));
  file.setValue("language", fromUtf8(s.language));
  file.endGroup();
  // sync forces the write, so status() reflects it; false means the file could not be written.
  file.sync();
  return file.status() == QSettings::NoError;
}

RouteChoice askMailRoute(QWidget* parent) {
  QMessageBox question(QMessageBox::Question, "lumora", MailSettingsDialog::tr("Kako naj pošljem voščilo?"), QMessageBox::Cancel, parent);
  question.setObjectName("MailRouteQuestion");
  question.setInformativeText(MailSettingsDialog::tr("To vprašam le enkrat; izbiro lahko spremenite v nastavitvah pošte."));
  QPushButton* account = question.addButton(MailSettingsDialog::tr("Nastavi moj poštni račun"), QMessageBox::AcceptRole);
  QPushButton* program = question.addButton(MailSettingsDialog::tr("Uporabi moj poštni program"), QMessageBox::AcceptRole);
  // Offered only where hasSendmail finds the program, as in the route combo.
  QPushButton* sendmail = hasSendmail() ? question.addButton(MailSettingsDialog::tr("Poštni sistem računalnika"), QMessageBox::AcceptRole) : nullptr;
  account->setObjectName("account");
  program->setObjectName("program");
  if (sendmail) sendmail->setObjectName("sendmail");
  question.exec();
  if (question.clickedButton() == account) return RouteChoice::Smtp;
  if (question.clickedButton() == program) return RouteChoice::Program;
  if (sendmail && question.clickedButton() == sendmail) return RouteChoice::Sendmail;
  // Cancel or closing the box gives NotChosen; MailSender::ensureRoute then abandons the send.
  return RouteChoice::NotChosen;
}

}  // namespace lumora
