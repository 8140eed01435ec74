// Sending from the window on Qt's offscreen platform: the first send's
// question, the mail settings dialog and its INI file (never the password),
// the send dialog that shows what will go, a send through the account to a
// real SMTP server on 127.0.0.1, a window that stays responsive while a
// server keeps silent and a send the user cancels there, and the desktop
// portal on a private D-Bus session.
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QComboBox>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QFile>
#include <QImage>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "PaintingThreads.h"
#include "WindowSupport.h"
#include "app/CanvasView.h"
#include "app/MailSender.h"
#include "app/PortalEmail.h"
#include "app/MailSettingsDialog.h"
#include "app/Language.h"
#include "app/MainWindow.h"
#include "app/QtPrompts.h"
#include "mail/MailAddress.h"
#include "mail/MailSettings.h"
#include "raster/PictureFiles.h"
#include "support/Files.h"
#include "support/ReadMail.h"
#include "support/SmtpServer.h"

using namespace lumora;

namespace {

QPushButton* button(QWidget& w, const char* name) { return w.findChild<QPushButton*>(name); }

// Runs `act` on the next modal dialog of type T (and of that object name,
// when one is given) once it is open.
template <typename T>
void whenOpen(std::function<void(T*)> act, const QString& name = {}) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, act, name] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (dialog && (name.isEmpty() || dialog->objectName() == name)) {
      timer->stop();
      timer->deleteLater();
      act(dialog);
    }
  });
  timer->start();
}

// The passwords a keyring holds, in memory: what the window does with the
// keyring's answer, not the keyring itself (that is keyring_test's).
class HeldPasswords final : public PasswordStore {
 public:
  std::optional<std::string> read(const std::string& account) override {
    auto held = passwords.find(account);
    return held == passwords.end() ? std::nullopt : std::optional(held->second);
  }
  bool write(const std::string& account, const std::string& password) override {
    passwords[account] = password;
    return true;
  }
  std::map<std::string, std::string> passwords;
};

void writeSettings(const QString& path, const QMap<QString, QVariant>& keys) {
  QSettings file(path, QSettings::IniFormat);
  file.beginGroup("mail");
  for (auto k = keys.begin(); k != keys.end(); ++k) file.setValue(k.key(), k.value());
}

}  // namespace

class MailWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
  void cleanupTestCase() { test::endPaintingThreads(); }
  void init();
  void cleanup() { home_.reset(); }

  void firstSendAsksOnce();
  void settingsDialogKeepsThePasswordOutOfTheFile();
  void settingsDialogRefusesAPasswordWithoutEncryption();
  void sendThroughTheAccountArrives();
  void aRefusedPasswordIsAskedForAgain();
  void windowStaysResponsiveWhileTheServerIsSilent();
  void cancelStopsARunningSend();
  void sendDialogShowsWhatWillGo();
  void portalGetsTheMailAndAReadablePicture();
  void subjectFollowsTheMailsLanguageOrTheSettings();
  void settingsDialogKeepsTheSubjectAndLanguage();
  void messagePromptTakesSeveralLines();

 private:
  std::unique_ptr<MainWindow> startWindow(PromptService& prompts);
  QString iniPath() const { return home_->filePath("config/lumora/lumora.ini"); }
  void useAccountOn(const test::SmtpServer& server);
  void useSilentServer(const QTcpServer& silent);

  std::unique_ptr<QTemporaryDir> home_;
  QStringList messages_;
};

// Each test gets a HOME and a settings folder of its own.
void MailWindowTest::init() {
  home_ = std::make_unique<QTemporaryDir>();
  QVERIFY(home_->isValid());
  qputenv("HOME", home_->path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", home_->filePath("config").toLocal8Bit());
  messages_.clear();
}

std::unique_ptr<MainWindow> MailWindowTest::startWindow(PromptService& prompts) {
  auto w = std::make_unique<MainWindow>(prompts, [this](const QString& text) { messages_ << text; });
  w->start();
  if (!QTest::qWaitForWindowExposed(w.get())) qWarning("the window was not shown");
  return w;
}

// The settings of Ana's account on the test's server: STARTTLS, its CA trusted.
void MailWindowTest::useAccountOn(const test::SmtpServer& server) {
  writeSettings(iniPath(), {{"route", "smtp"},
                            {"host", "localhost"},
                            {"port", server.port("starttls")},
                            {"security", "starttls"},
                            {"user", "ana"},
                            {"from", "Ana Novak <ana@example.si>"},
                            {"cafile", QString::fromStdString(server.caFile())}});
}

void MailWindowTest::firstSendAsksOnce() {
  ScriptedPrompts prompts;  // Cancel at the address: nothing is sent
  auto w = startWindow(prompts);
  int asked = 0;
  whenOpen<QMessageBox>([&](QMessageBox* question) {
    ++asked;
    QCOMPARE(question->objectName(), "MailRouteQuestion");
    QVERIFY(button(*question, "account") && button(*question, "program"));
    button(*question, "program")->click();
  });
  QTest::mouseClick(button(*w, "sendButton"), Qt::LeftButton);
  QCOMPARE(asked, 1);
  QCOMPARE(QString::fromStdString(routeName(readMailSettings(iniPath().toStdString()).route)), "program");

  // The second send does not ask again.
  QTest::mouseClick(button(*w, "sendButton"), Qt::LeftButton);
  QTest::qWait(100);
  QCOMPARE(asked, 1);
}

void MailWindowTest::settingsDialogKeepsThePasswordOutOfTheFile() {
  ScriptedPrompts prompts;
  auto w = startWindow(prompts);
  const QString password = "Skrivno-geslo-7";
  whenOpen<MailSettingsDialog>([&](MailSettingsDialog* d) {
    auto* preset = d->findChild<QComboBox*>("preset");
    preset->setCurrentIndex(1);
    emit preset->activated(1);  // Gmail
    QTest::keyClicks(d->findChild<QLineEdit*>("user"), "ana.novak@gmail.com");
    QTest::keyClicks(d->findChild<QLineEdit*>("password"), password);
    d->findChild<QLineEdit*>("senderName")->setText("Novak, Špela");
    QTest::keyClicks(d->findChild<QLineEdit*>("senderAddress"), "ana.novak@gmail.com");
    d->accept();
  });
  w->findChild<QAction*>("mailSettings")->trigger();

  QFile file(iniPath());
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  QVERIFY2(!text.contains(password.toUtf8()), text.constData());
  // What the window wrote, the core reads back as it was typed.
  const MailSettings read = readMailSettings(iniPath().toStdString());
  QCOMPARE(read.route, RouteChoice::Smtp);
  QCOMPARE(read.host, std::string("smtp.gmail.com"));
  QCOMPARE(read.port, 587);
  QCOMPARE(read.security, Security::StartTls);
  QCOMPARE(read.user, std::string("ana.novak@gmail.com"));
  QCOMPARE(read.from, std::string("\"Novak, Špela\" <ana.novak@gmail.com>"));
  QCOMPARE(checkSender(read.from).name, std::string("Novak, Špela"));
}

void MailWindowTest::settingsDialogRefusesAPasswordWithoutEncryption() {
  MailSettings start;
  start.route = RouteChoice::Smtp;
  MailSettingsDialog dialog(start, nullptr);
  dialog.findChild<QLineEdit*>("host")->setText("mail.example.si");
  dialog.findChild<QComboBox*>("security")->setCurrentIndex(2);  // none
  dialog.findChild<QLineEdit*>("user")->setText("ana");
  dialog.findChild<QLineEdit*>("senderAddress")->setText("ana@example.si");
  QVERIFY(!dialog.findChild<QLineEdit*>("password")->isEnabled());
  dialog.show();
  dialog.accept();
  QVERIFY(dialog.isVisible());  // not accepted
  QVERIFY(dialog.findChild<QLabel*>("note")->text().contains("nešifrirani"));
  dialog.findChild<QLineEdit*>("user")->clear();
  dialog.accept();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// From the window to a real server: STARTTLS, the password asked for (no
// keyring here) and the picture arriving intact.
void MailWindowTest::sendThroughTheAccountArrives() {
  if (const std::string missing = test::smtpServerMissing(); !missing.empty()) QSKIP(missing.c_str());
  QVERIFY(QDir(home_->path()).mkpath("server"));
  test::SmtpServer server((home_->path() + "/server").toStdString());
  QVERIFY(server.ready());
  useAccountOn(server);

  ScriptedPrompts prompts({"Ana", "Bo", "bor@localhost", "Srečno!"});
  auto w = startWindow(prompts);
  QTest::mouseClick(button(*w, "newButton"), Qt::LeftButton);  // the greeting to send
  int asked = 0;
  whenOpen<QDialog>(
      [&](QDialog* d) {
        ++asked;
        QVERIFY(!d->findChild<QPushButton*>("mailSettings"));  // nothing was refused
        auto* password = d->findChild<QLineEdit*>("password");
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        password->setText("skrivnost");
        d->accept();
      },
      "PasswordPrompt");
  test::SendDialogAnswerer sendDialog;
  QSignalSpy finished(&w->mailSender(), &MailSender::finished);
  QTest::mouseClick(button(*w, "sendButton"), Qt::LeftButton);
  QVERIFY(finished.wait(20000));
  QCOMPARE(sendDialog.answered(), 1);
  QCOMPARE(asked, 1);
  QVERIFY(messages_.isEmpty());
  QCOMPARE(w->findChild<QLabel*>("status")->text(), "Voščilo je poslano na bor@localhost.");

  std::vector<nlohmann::json> events = server.events();
  auto taken = std::find_if(events.begin(), events.end(), [](auto& e) { return e["event"] == "message"; });
  QVERIFY(taken != events.end());
  const test::ReadMail mail = test::readMail(test::readFile((*taken)["path"].get<std::string>()));
  QCOMPARE(mail.from, std::string("Ana Novak <ana@example.si>"));
  // The picture the window saved, shown in the mail as a PNG of the same pixels.
  QVERIFY(mail.attachments.empty());
  QCOMPARE(mail.shown.size(), size_t(1));
  const QImage shown = QImage::fromData(QByteArray::fromStdString(mail.shown[0].second), "PNG");
  const QImage saved(QString::fromStdString(w->session().savedPicture));
  QVERIFY(!saved.isNull() && shown.convertToFormat(QImage::Format_RGB32) == saved.convertToFormat(QImage::Format_RGB32));
  QVERIFY(mail.html.find("alt=\"Novoletno voščilo za Ana od Bo\"") != std::string::npos);
}

// The keyring holds a wrong password: the server refuses it once, and the
// next send asks for the password, says why and offers the mail settings,
// rather than trying the keyring's again. The password the server then
// takes replaces the keyring's.
void MailWindowTest::aRefusedPasswordIsAskedForAgain() {
  if (const std::string missing = test::smtpServerMissing(); !missing.empty()) QSKIP(missing.c_str());
  QVERIFY(QDir(home_->path()).mkpath("server"));
  test::SmtpServer server((home_->path() + "/server").toStdString());
  QVERIFY(server.ready());
  useAccountOn(server);
  HeldPasswords keyring;
  keyring.passwords["ana@localhost"] = "napacno";
  QWidget window;
  QStringList sent;
  MailSender sender(&window, keyring, nullptr, [&](const QString& text) { sent << text; },
                    [this](const QString& text) { messages_ << text; });
  const QString picture = home_->filePath("voscilo.bmp");
  QVERIFY(savePicture(Snapshot{2, 2, {0, 0x336699, 0x336699, 0}}, picture.toStdString()));
  const GreetingMail mail{"bor@localhost", "Srečno!", picture.toStdString()};
  QSignalSpy finished(&sender, &MailSender::finished);

  // The keyring's password, refused (a prompt would have kept the send from ending).
  sender.send(mail);
  QVERIFY(finished.wait(20000));
  QCOMPARE(messages_.size(), 1);
  QVERIFY2(messages_[0].contains("ni sprejel uporabniškega imena ali gesla"), qPrintable(messages_[0]));

  // Asked again: the reason, and the mail settings offered (cancelled here:
  // nothing is sent, and nothing more is said).
  whenOpen<QDialog>([&](QDialog* prompt) {
    QCOMPARE(prompt->objectName(), "PasswordPrompt");
    const QString reason = prompt->findChild<QLabel*>("reason")->text();
    QVERIFY2(reason.contains("zavrnil") && reason.contains("ana@localhost") && reason.contains("Ctrl+,"),
             qPrintable(reason));
    auto* settings = button(*prompt, "mailSettings");
    QVERIFY(settings);
    QCOMPARE(settings->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    whenOpen<MailSettingsDialog>([](MailSettingsDialog* d) { d->reject(); });
    settings->click();
  });
  sender.send(mail);
  QTRY_VERIFY(!QApplication::activeModalWidget());
  QCOMPARE(finished.size(), 1);
  QCOMPARE(messages_.size(), 1);

  // Asked once more and answered: the mail goes, and the keyring keeps the
  // password that worked.
  whenOpen<QDialog>([&](QDialog* prompt) {
    QCOMPARE(prompt->objectName(), "PasswordPrompt");
    QTest::keyClicks(prompt->findChild<QLineEdit*>("password"), "skrivnost");
    prompt->accept();
  });
  sender.send(mail);
  QVERIFY(finished.wait(20000));
  QCOMPARE(messages_.size(), 1);
  QCOMPARE(sent, QStringList{"Voščilo je poslano na bor@localhost."});
  QCOMPARE(keyring.passwords["ana@localhost"], "skrivnost");
}

// A server on 127.0.0.1 that takes the connection and never answers.
void MailWindowTest::useSilentServer(const QTcpServer& silent) {
  writeSettings(iniPath(), {{"route", "smtp"},
                            {"host", "127.0.0.1"},
                            {"port", silent.serverPort()},
                            {"security", "none"},
                            {"user", ""},
                            {"from", "ana@example.si"}});
}

// A server that takes the connection and never answers: the window goes on
// answering, and "izhod" ends it at once, the send with it.
void MailWindowTest::windowStaysResponsiveWhileTheServerIsSilent() {
  QTcpServer silent;
  QVERIFY(silent.listen(QHostAddress::LocalHost));
  useSilentServer(silent);
  ScriptedPrompts prompts({"Ana", "Bo", "bor@example.si", "Srečno!"});
  auto w = startWindow(prompts);
  QTest::mouseClick(button(*w, "newButton"), Qt::LeftButton);  // the greeting to send
  test::SendDialogAnswerer sendDialog;
  QTest::mouseClick(button(*w, "sendButton"), Qt::LeftButton);
  QVERIFY(w->mailSender().busy());

  // Events still run: a timer fires, and a second press sends nothing
  // twice but says that a send is running.
  bool fired = false;
  QTimer::singleShot(50, [&] { fired = true; });
  QTest::qWait(300);
  QVERIFY(fired);
  QTest::mouseClick(button(*w, "sendButton"), Qt::LeftButton);
  QCOMPARE(prompts.asked(), 4);
  QCOMPARE(sendDialog.answered(), 1);
  QCOMPARE(w->findChild<QLabel*>("status")->text(), "Eno voščilo se že pošilja: počakajte, da odide, ali ga prekličite.");

  QElapsedTimer ending;
  ending.start();
  QTest::mouseClick(button(*w, "endButton"), Qt::LeftButton);
  QVERIFY(!w->isVisible());
  w.reset();  // waits for the send to stop
  // Not the minute a silent server is given: ending stops the send at once
  // (the bound leaves room for a loaded machine under the sanitizers).
  QVERIFY2(ending.elapsed() < 20000, qPrintable(QString::number(ending.elapsed())));
  QVERIFY(messages_.isEmpty());
}

// While a send runs the status line says so, with a Cancel that stops it;
// the status line then says it was cancelled, and no message box appears.
// In either language of the window.
void MailWindowTest::cancelStopsARunningSend() {
  QTcpServer silent;
  QVERIFY(silent.listen(QHostAddress::LocalHost));
  useSilentServer(silent);
  const struct {
    Language window;
    QString sending, cancel, cancelled;
  } cases[] = {
      {Language::Slovenian, "pošiljam …", "Prekliči", "Voščilo ni poslano: pošiljanje je bilo prekinjeno."},
      {Language::English, "sending …", "Cancel", "The greeting was not sent: sending was cancelled."},
  };
  for (const auto& c : cases) {
    useLanguage(c.window);
    ScriptedPrompts prompts({"Ana", "Bo", "bor@example.si", "Srečno!"});
    auto w = startWindow(prompts);
    QTest::mouseClick(button(*w, "newButton"), Qt::LeftButton);
    auto* progress = w->findChild<QWidget*>("sendProgress");
    QVERIFY(progress && !progress->isVisible());
    test::SendDialogAnswerer sendDialog;
    QSignalSpy finished(&w->mailSender(), &MailSender::finished);
    QTest::mouseClick(button(*w, "sendButton"), Qt::LeftButton);
    QVERIFY(w->mailSender().busy());
    QVERIFY(progress->isVisible());
    QCOMPARE(progress->findChild<QLabel*>("sendingText")->text(), c.sending);
    auto* cancel = button(*progress, "cancelSend");
    QCOMPARE(cancel->text(), c.cancel);

    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(finished.wait(10000));
    QVERIFY(!w->mailSender().busy());
    QVERIFY(!progress->isVisible());
    QCOMPARE(w->findChild<QLabel*>("status")->text(), c.cancelled);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
  }
  useLanguage(Language::Slovenian);
}

// Before the mail leaves, the send dialog shows the address, the subject,
// the message and a small picture of the greeting, with "Pošlji" (in the
// window's language) and Cancel. Cancel sends nothing and leaves the picture
// saved.
void MailWindowTest::sendDialogShowsWhatWillGo() {
  writeSettings(iniPath(), {{"route", "sendmail"}});
  const struct {
    Language window;
    QString title, send, subject;
  } cases[] = {
      {Language::Slovenian, "Pošlji voščilo", "Pošlji", "voscilo"},
      {Language::English, "Send the greeting", "Send", "New Year greeting"},
  };
  for (const auto& c : cases) {
    useLanguage(c.window);
    ScriptedPrompts prompts({"Ana", "Bo", "bor@example.si", "Draga Ana,\nsrečno!"});
    auto w = startWindow(prompts);
    QTest::mouseClick(button(*w, "newButton"), Qt::LeftButton);
    QStringList shown;
    QImage picture;
    whenOpen<QDialog>(
        [&](QDialog* d) {
          shown << d->windowTitle() << button(*d, "send")->text() << d->findChild<QLabel*>("address")->text()
                << d->findChild<QLabel*>("subject")->text() << d->findChild<QPlainTextEdit*>("message")->toPlainText();
          QVERIFY(d->findChild<QPlainTextEdit*>("message")->isReadOnly());
          picture = d->findChild<QLabel*>("picture")->pixmap().toImage();
          d->reject();
        },
        "SendDialog");
    QTest::mouseClick(button(*w, "sendButton"), Qt::LeftButton);
    QCOMPARE(shown, QStringList({c.title, c.send, "bor@example.si", c.subject, "Draga Ana,\nsrečno!"}));
    // The greeting itself, made small: its top-left corner is the same colour.
    const QImage greeting = imageOf(w->session().resultCanvas);
    QVERIFY(!picture.isNull() && picture.width() < greeting.width() / 2);
    QCOMPARE(picture.height(), qRound(double(greeting.height()) * picture.width() / greeting.width()));
    QCOMPARE(picture.pixel(0, 0) & RGB_MASK, greeting.pixel(0, 0) & RGB_MASK);

    QVERIFY(!w->mailSender().busy());
    QVERIFY(QFile::exists(QString::fromStdString(w->session().savedPicture)));
    QCOMPARE(w->findChild<QLabel*>("status")->text(), savedSentence(w->session().savedPicture));
    QVERIFY(messages_.isEmpty());
  }
  useLanguage(Language::Slovenian);
}

// The desktop portal on a private session bus of the test's own
// (dbus-daemon), its e-mail interface served by python3-dbusmock.
void MailWindowTest::portalGetsTheMailAndAReadablePicture() {
  if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) QSKIP("needs dbus-daemon (package dbus)");
  if (QProcess::execute(test::kSystemPython, {"-c", "import dbusmock"}) != 0) QSKIP("needs python3-dbusmock");
  QProcess bus;
  bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
  QVERIFY(bus.waitForReadyRead(10000));
  const QByteArray address = bus.readLine().trimmed();
  qputenv("DBUS_SESSION_BUS_ADDRESS", address);  // before the program's first use of the session bus

  const QString record = home_->filePath("portal.json");
  QProcess portal;
  portal.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  portal.start(test::kSystemPython, {"-m", "dbusmock", "--session", "--template",
                                     QString(LUMORA_TEST_SOURCE_DIR) + "/support/email_portal.py", "--parameters",
                                     QString("{\"record\": \"%1\"}").arg(record)});
  QTRY_VERIFY_WITH_TIMEOUT(
      QDBusConnection::sessionBus().interface()->isServiceRegistered("org.freedesktop.portal.Desktop").value(), 15000);

  const QString picture = home_->filePath("GR-20170101093005.bmp");
  QFile file(picture);
  QVERIFY(file.open(QIODevice::WriteOnly));
  const QByteArray bytes("BM\0\x01\x02 picture", 14);
  file.write(bytes);
  file.close();
  PortalEmailRoute route;
  const std::string png("\x89PNG\r\n\x1a\n picture", 16);
  const QByteArray temporary = qgetenv("TMPDIR");
  qputenv("TMPDIR", home_->path().toUtf8());  // where the PNG file for the mail program goes
  const Result result = route.deliver({"", "bor@example.si", "", "voscilo", "Srečno, Bor!", {picture.toStdString()}, {},
                                       {png, "GR-20170101093005.png", "Novoletno voščilo za Bor od Ana"}});
  temporary.isEmpty() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", temporary);
  QVERIFY2(result, result.details.c_str());

  QFile given(record);
  QVERIFY(given.open(QIODevice::ReadOnly));
  const QJsonObject call = QJsonDocument::fromJson(given.readAll()).object();
  QCOMPARE(call["address"].toString(), "bor@example.si");
  QCOMPARE(call["subject"].toString(), "voscilo");
  QCOMPARE(call["body"].toString(), "Srečno, Bor!");
  // The picture it cannot show in the text as a PNG file, then the attached bitmap.
  QCOMPARE(call["attachments"].toArray().size(), 2);
  QCOMPARE(QByteArray::fromHex(call["attachments"].toArray()[0].toString().toLatin1()), QByteArray::fromStdString(png));
  QCOMPARE(QByteArray::fromHex(call["attachments"].toArray()[1].toString().toLatin1()), bytes);

  portal.terminate();
  portal.waitForFinished();
  bus.terminate();
  bus.waitForFinished();
}

// The subject follows the mail's language, the window's unless the settings
// choose one, and the settings' own subject replaces it with the names
// filled in; the message keeps its lines.
void MailWindowTest::subjectFollowsTheMailsLanguageOrTheSettings() {
  if (const std::string missing = test::smtpServerMissing(); !missing.empty()) QSKIP(missing.c_str());
  QVERIFY(QDir(home_->path()).mkpath("server"));
  test::SmtpServer server((home_->path() + "/server").toStdString());
  QVERIFY(server.ready());
  useAccountOn(server);
  const struct {
    Language window;
    QMap<QString, QVariant> settings;
    std::string subject;
  } cases[] = {
      {Language::English, {}, "New Year greeting"},
      {Language::Slovenian, {}, "voscilo"},
      {Language::Slovenian, {{"language", "en"}}, "New Year greeting"},
      {Language::English, {{"language", "sl"}}, "voscilo"},
      {Language::English, {{"subject", "Voščilo za {name} od {own}"}}, "Voščilo za Ana od Bo"},
  };
  ScriptedPrompts prompts({"Ana", "Bo"});
  auto w = startWindow(prompts);
  QTest::mouseClick(button(*w, "newButton"), Qt::LeftButton);
  whenOpen<QDialog>(
      [](QDialog* d) {  // the password, asked at the first send only
        d->findChild<QLineEdit*>("password")->setText("skrivnost");
        d->accept();
      },
      "PasswordPrompt");
  test::SendDialogAnswerer sendDialogs;
  for (const auto& c : cases) {
    writeSettings(iniPath(), {{"language", ""}, {"subject", ""}});
    writeSettings(iniPath(), c.settings);
    useLanguage(c.window);
    prompts.add("bor@localhost");
    prompts.add("Draga Ana,\nsrečno!");
    QSignalSpy finished(&w->mailSender(), &MailSender::finished);
    QTest::mouseClick(button(*w, "sendButton"), Qt::LeftButton);
    QVERIFY(finished.wait(20000));
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
  }
  useLanguage(Language::Slovenian);

  std::vector<std::string> subjects, bodies;
  for (const nlohmann::json& e : server.events())
    if (e["event"] == "message") {
      const test::ReadMail mail = test::readMail(test::readFile(e["path"].get<std::string>()));
      subjects.push_back(mail.subject);
      bodies.push_back(mail.body);
    }
  QCOMPARE(subjects.size(), std::size(cases));
  for (std::size_t k = 0; k < subjects.size(); ++k) {
    QCOMPARE(subjects[k], cases[k].subject);
    QCOMPARE(bodies[k], std::string("Draga Ana,\r\nsrečno!"));
  }
}

// The dialog refuses a subject that no mail can have, naming the
// placeholder, and keeps a good one and the language in lumora.ini.
void MailWindowTest::settingsDialogKeepsTheSubjectAndLanguage() {
  ScriptedPrompts prompts;
  auto w = startWindow(prompts);
  QString refusal;
  whenOpen<MailSettingsDialog>([&](MailSettingsDialog* d) {
    d->findChild<QComboBox*>("route")->setCurrentIndex(1);  // the desktop's mail program: no account needed
    auto* subject = d->findChild<QLineEdit*>("subject");
    QCOMPARE(subject->placeholderText(), QString("voscilo"));  // the window speaks Slovenian
    auto* language = d->findChild<QComboBox*>("language");
    language->setCurrentIndex(language->findData("en"));
    QCOMPARE(subject->placeholderText(), QString("New Year greeting"));
    subject->setText("Za {nmae}");
    d->accept();
    refusal = d->findChild<QLabel*>("note")->text();
    subject->setText("Za {name}");
    d->accept();
  });
  w->findChild<QAction*>("mailSettings")->trigger();
  QVERIFY2(refusal.contains("{nmae}"), qPrintable(refusal));
  const MailSettings read = readMailSettings(iniPath().toStdString());
  QCOMPARE(read.subject, std::string("Za {name}"));
  QCOMPARE(read.language, std::string("en"));
}

// The window's message prompt is a box of several lines, still titled
// "SPOROČILO PRIJATELJU"; the address prompt stays one line.
void MailWindowTest::messagePromptTakesSeveralLines() {
  QWidget parent;
  QtPrompts prompts(&parent);
  QString title;
  bool severalLines = false;
  whenOpen<QInputDialog>([&](QInputDialog* d) {
    title = d->windowTitle();
    severalLines = d->testOption(QInputDialog::UsePlainTextEditForTextInput) && d->findChild<QPlainTextEdit*>();
    d->setTextValue("Draga Ana,\nsrečno!\n\nBo");
    d->accept();
  });
  const std::optional<std::string> message =
      prompts.inputBox({PromptId::Message, " ", "SPOROČILO PRIJATELJU", false}, "", 0, 0);
  QCOMPARE(title, QString("SPOROČILO PRIJATELJU"));
  QVERIFY(severalLines);
  QCOMPARE(message.value_or(""), std::string("Draga Ana,\nsrečno!\n\nBo"));

  whenOpen<QInputDialog>([&](QInputDialog* d) {
    severalLines = d->testOption(QInputDialog::UsePlainTextEditForTextInput);
    d->reject();
  });
  QVERIFY(!prompts.inputBox({PromptId::FriendAddress, " ", "PRIJATELJEV ELEKTRONSKI NASLOV", false}, "", 0, 0));
  QVERIFY(!severalLines);
}

QTEST_MAIN(MailWindowTest)
#include "mail_window_test.moc"
