// The greeting line's words and other pictures in the window, on Qt's
// offscreen platform: the greeting-text dialog from the picture's menu and
// from the help, what lumora.ini remembers, the window's language as the
// line's, and Ctrl+Shift+N stepping through the names' pictures.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "PaintingThreads.h"
#include "app/CanvasView.h"
#include "app/GreetingTextDialog.h"
#include "app/Language.h"
#include "app/MainWindow.h"
#include "app/WindowSettings.h"
#include "compose/GreetingLine.h"

using namespace lumora;

namespace {

// Answers the next modal dialog or popup menu with `answer`, once.
void answerNext(std::function<void(QWidget*)> answer) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    QWidget* open = QApplication::activeModalWidget();
    if (!open) open = QApplication::activePopupWidget();
    if (!open || !open->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    answer(open);
  });
  timer->start();
}

// Types the text into the dialog and presses OK.
void typeGreeting(QWidget* open, const QString& text, int languageIndex) {
  auto* dialog = qobject_cast<GreetingTextDialog*>(open);
  QVERIFY(dialog);
  dialog->findChild<QComboBox*>("language")->setCurrentIndex(languageIndex);
  dialog->findChild<QLineEdit*>("text")->setText(text);
  QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
}

QAction* action(MainWindow& w, const char* name) { return w.findChild<QAction*>(name); }

}  // namespace

class GreetingWordsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
  void cleanupTestCase() { test::endPaintingThreads(); }
  void init();
  void cleanup();

  void ownTextIsRememberedAndDrawnAtOnce();
  void aTextThatMakesNoLineIsNotTaken();
  void helpReachesTheDialog();
  void theLineFollowsTheWindowsLanguage();
  void anotherPictureStepsThroughTheVariants();

 private:
  std::unique_ptr<MainWindow> startWindow();
  void makeGreeting(MainWindow& w);

  std::unique_ptr<QTemporaryDir> home_;
  std::unique_ptr<ScriptedPrompts> prompts_;
  QStringList messages_;
};

void GreetingWordsTest::init() {
  home_ = std::make_unique<QTemporaryDir>();
  QVERIFY(home_->isValid());
  qputenv("HOME", home_->path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", home_->filePath(".config").toLocal8Bit());
  prompts_ = std::make_unique<ScriptedPrompts>(ScriptedPrompts::Answers{"Ana", "Bo", "Ana", "Bo"});
  messages_.clear();
  useLanguage(Language::Slovenian);
}

void GreetingWordsTest::cleanup() {
  useLanguage(Language::Slovenian);
  home_.reset();
}

std::unique_ptr<MainWindow> GreetingWordsTest::startWindow() {
  auto w = std::make_unique<MainWindow>(*prompts_, [this](const QString& text) { messages_ << text; });
  w->start();
  if (!QTest::qWaitForWindowActive(w.get())) qWarning("the window was not activated");
  return w;
}

void GreetingWordsTest::makeGreeting(MainWindow& w) {
  QTest::mouseClick(w.findChild<QPushButton*>("newButton"), Qt::LeftButton);
  QVERIFY(w.session().pictureFinished);
}

// OK in the dialog draws the picture on show again with the new line, and
// the next window starts with it.
void GreetingWordsTest::ownTextIsRememberedAndDrawnAtOnce() {
  auto w = startWindow();
  makeGreeting(*w);
  const int seed = w->session().seed;
  answerNext([](QWidget* open) { typeGreeting(open, "Za {friend}: srečno {year}! {own}", 2); });
  action(*w, "greetingText")->trigger();
  QCOMPARE(w->session().seed, seed);
  QVERIFY(greetingLine(w->session()).starts_with("Za Ana: srečno "));
  QVERIFY(w->session().pictureFinished);

  const QSettings ini(settingsFile(), QSettings::IniFormat);
  QCOMPARE(ini.value("greeting/text").toString(), QString("Za {friend}: srečno {year}! {own}"));
  QCOMPARE(ini.value("greeting/language").toString(), QString("en"));
  w.reset();

  auto again = startWindow();
  makeGreeting(*again);
  QVERIFY(greetingLine(again->session()).starts_with("Za Ana: srečno "));
  QCOMPARE(again->session().choices.language, GreetingLanguage::English);
  QVERIFY(messages_.isEmpty());
}

// OK with an unknown placeholder keeps the dialog open and says which it is.
void GreetingWordsTest::aTextThatMakesNoLineIsNotTaken() {
  GreetingTextDialog dialog({}, nullptr);
  dialog.findChild<QLineEdit*>("text")->setText("Hi {name}");
  QVERIFY(dialog.findChild<QLabel*>("problem")->text().contains("{name}"));
  dialog.show();
  dialog.accept();
  QVERIFY(dialog.isVisible());
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
  dialog.findChild<QLineEdit*>("text")->setText("Hi {friend}");
  QVERIFY(dialog.findChild<QLabel*>("problem")->text().isEmpty());
  dialog.accept();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// The help names the rule and opens the dialog with its button.
void GreetingWordsTest::helpReachesTheDialog() {
  auto w = startWindow();
  QString help;
  answerNext([&help](QWidget* open) {
    auto* box = qobject_cast<QMessageBox*>(open);
    QVERIFY(box);
    help = box->text();
    answerNext([](QWidget* dialog) { typeGreeting(dialog, "", 1); });
    box->findChild<QPushButton*>("helpGreetingText")->click();
  });
  action(*w, "help")->trigger();
  QVERIFY2(help.contains("{friend}") && help.contains("--greeting-lang") && help.contains("Ctrl+Shift+N"),
           qPrintable(help));
  const QSettings ini(settingsFile(), QSettings::IniFormat);
  QCOMPARE(ini.value("greeting/language").toString(), QString("sl"));
}

// Without a choice of its own the line speaks the window's language, and the
// PNG's notes say so; the usual Slovenian line for a Slovenian window.
void GreetingWordsTest::theLineFollowsTheWindowsLanguage() {
  useLanguage(Language::English);
  auto english = startWindow();
  makeGreeting(*english);
  QCOMPARE(english->session().choices.language, GreetingLanguage::English);
  QVERIFY(greetingLine(english->session()).starts_with("Dear Ana, wishing you a happy New Year "));
  english.reset();

  useLanguage(Language::Slovenian);
  auto slovenian = startWindow();
  makeGreeting(*slovenian);
  QVERIFY(greetingLine(slovenian->session()).starts_with("dragi/a Ana, veliko sreče v novem letu "));
}

// Ctrl+Shift+N: the next variant of the names on show, a picture of its own;
// "novo" starts again from the names' own picture.
void GreetingWordsTest::anotherPictureStepsThroughTheVariants() {
  auto w = startWindow();
  QVERIFY(!action(*w, "anotherPicture")->isEnabled());  // no names yet
  makeGreeting(*w);
  const QImage own = imageOf(w->session().resultCanvas).copy();
  QVERIFY(action(*w, "anotherPicture")->isEnabled());
  QTest::keyClick(w.get(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(w->session().choices.variant, 1);
  const QImage first = imageOf(w->session().resultCanvas).copy();
  QVERIFY(first != own);
  QTest::keyClick(w.get(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(w->session().choices.variant, 2);
  QVERIFY(imageOf(w->session().resultCanvas) != first);
  QCOMPARE(w->session().tt, std::string("Ana"));
  makeGreeting(*w);
  QCOMPARE(w->session().choices.variant, 0);
  QCOMPARE(imageOf(w->session().resultCanvas), own);
}

QTEST_MAIN(GreetingWordsTest)
#include "greeting_words_test.moc"
