// The window on Qt's offscreen platform: start-up, a greeting through the
// prompts (the real dialogs among them), and "novo" and "izhod" pressed while
// a greeting is being made. Pictures are checked against the same greeting
// made headless. The save and send commands have a test of their own.
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>
#include <memory>

#include "PaintingThreads.h"
#include "session/Draws.h"
#include "app/Startup.h"
#include "session/Settings.h"
#include "app/MainWindow.h"
#include "compose/Greeting.h"
#include "support/FreshSession.h"
#include "WindowSupport.h"

using namespace lumora;
using namespace lumora::test;

namespace {

const QString kFriendPrompt = "VNESI IME PRIJATELJA\nPROGRAM LOČI VELIKE IN MALE ČRKE (Marija ni enako marija)";
const QString kOwnPrompt = "VNESI TVOJE IME\nPROGRAM LOČI VELIKE IN MALE ČRKE (Marija ni enako marija)";

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
  void cleanupTestCase() { test::endPaintingThreads(); }
  void init();
  void cleanup() { home_.reset(); }

  void startUpState();
  void wholeGreetingMatchesTheHeadlessOne();
  void secondPassIsSeenRowByRow();
  void realDialogsCancelAndAskAgain();
  void newGreetingDuringAGreeting_data();
  void newGreetingDuringAGreeting();
  void endDuringAGreeting_data();
  void endDuringAGreeting();

 private:
  std::unique_ptr<MainWindow> startWindow(PromptService& prompts);
  QString outputFolder() const { return home_->filePath("wimgx"); }

  std::unique_ptr<QTemporaryDir> home_;  // HOME of each test: the output folder lies in it
  std::unique_ptr<QTemporaryDir> config_;  // XDG_CONFIG_HOME of each test
  QStringList messages_;                 // what the window showed the user
};

// Each test gets a HOME of its own and a clean list of messages.
void WindowTest::init() {
  home_ = std::make_unique<QTemporaryDir>();
  QVERIFY(home_->isValid());
  qputenv("HOME", home_->path().toLocal8Bit());
  // Mail goes to the machine's mail system, so that no send asks how to send.
  config_ = std::make_unique<QTemporaryDir>();
  qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
  QSettings settings(config_->filePath("lumora/lumora.ini"), QSettings::IniFormat);
  settings.setValue("mail/route", "sendmail");
  // the window remembers its place there too
  messages_.clear();
}

std::unique_ptr<MainWindow> WindowTest::startWindow(PromptService& prompts) {
  auto w = std::make_unique<MainWindow>(prompts, [this](const QString& text) { messages_ << text; });
  w->start();
  if (!QTest::qWaitForWindowExposed(w.get())) qWarning("the window was not shown");
  return w;
}

void WindowTest::startUpState() {
  ScriptedPrompts prompts;
  auto w = startWindow(prompts);

  QCOMPARE(w->objectName(), "mainWindow");
  QCOMPARE(w->windowTitle(), "lumora");
  QVERIFY(w->windowState() & Qt::WindowMaximized);
  const struct {
    const char* name;
    QString caption;
    QRect geometry;
  } buttons[] = {
      {"newButton", "novo", {24, 8, 41, 17}},
      {"sendButton", "poslji voscilo prijatelju", {72, 8, 145, 17}},
      {"saveButton", "shrani na ~/wimgx", {224, 8, 113, 17}},
      {"endButton", "izhod", {344, 8, 41, 17}},
  };
  for (const auto& b : buttons) {
    QPushButton* control = button(*w, b.name);
    QVERIFY2(control, b.name);
    QCOMPARE(control->text(), b.caption);
    QCOMPARE(control->geometry(), b.geometry);
    QVERIFY(control->isVisible() && control->isEnabled());
  }

  // Start-up ran: the output folder, the prompt texts, the settings.
  const Session& s = w->session();
  QVERIFY(QDir(outputFolder()).exists());
  QCOMPARE(s.outputFolder, outputFolder().toStdString());
  QCOMPARE(s.t3, "VNESI IME PRIJATELJA");
  QCOMPARE(s.nnn, 15.0);
  QCOMPARE(prompts.asked(), 0);

  // Nothing drawn yet: an empty result canvas, shown one to one inside its
  // border, and a window text line without text.
  QWidget* picture = w->findChild<QWidget*>("resultView");
  QVERIFY(picture && picture->isVisible());
  QCOMPARE(picture->geometry(), QRect(24, 56, 900, 675));
  QCOMPARE(pixelsOtherThan(s.resultCanvas, s.resultCanvas.pixel(0, 0)), 0L);
  QCOMPARE(differingOnScreen(picture->grab().toImage(), {2, 2}, s.resultCanvas), 0L);
  QCOMPARE(pixelsOtherThan(s.windowText, kWindowBackground), 0L);

  // The status line, under the canvases and empty.
  auto* status = w->findChild<QLabel*>("status");
  QVERIFY(status && status->isVisible());
  QCOMPARE(status->geometry(), QRect(24, 733, 900, 18));
  QVERIFY(status->text().isEmpty());

  // "izhod" before any greeting ends the program at once.
  QTest::mouseClick(button(*w, "endButton"), Qt::LeftButton);
  QVERIFY(!w->isVisible());
  QVERIFY(messages_.isEmpty());
}

void WindowTest::wholeGreetingMatchesTheHeadlessOne() {
  ScriptedPrompts prompts({"Ana", "Bo"});
  auto w = startWindow(prompts);
  QTest::mouseClick(button(*w, "newButton"), Qt::LeftButton);
  QCOMPARE(prompts.asked(), 2);
  QVERIFY(!w->greetingRunning());

  auto reference = test::freshSession();
  greetHeadless(*reference, {"Ana", "Bo"});
  const Session& s = w->session();
  QCOMPARE(s.seed, reference->seed);
  QCOMPARE(differingPixels(s.resultCanvas, reference->resultCanvas), 0L);
  QCOMPARE(differingPixels(s.windowText, reference->windowText), 0L);

  // On screen: the picture one to one inside its border, and the progress
  // marks where they were printed (the rows below the buttons).
  QCOMPARE(differingOnScreen(w->findChild<QWidget*>("resultView")->grab().toImage(), {2, 2}, s.resultCanvas), 0L);
  QVERIFY(pixelsOtherThan(s.windowText, kWindowBackground) > 0);
  QCOMPARE(differingOnScreen(w->grab().toImage(), {0, 0}, s.windowText, QRect(0, 26, 948, 30)), 0L);
  QVERIFY(messages_.isEmpty());
}

// Halfway through the second deformation pass the screen shows the result
// canvas as it is then: the new rows at the top, the old picture below; and
// the text line with the marks printed so far.
void WindowTest::secondPassIsSeenRowByRow() {
  ScriptedPrompts prompts({"Ana", "Bo"});
  auto w = startWindow(prompts);
  const Session& s = w->session();
  const Colour empty = s.resultCanvas.pixel(0, 0);
  QImage shown;  // what the platform was given to show
  Snapshot halfway, textHalfway;
  PumpWithAction events(
      w->session(), [&](long) { return pastHalfOfSecondPass(s, empty); },
      [&] { QThread::msleep(QtEventPump::kFrameMs + 4); },  // the window's pump is due to paint
      [&] {
        shown = w->screen()->grabWindow(w->winId()).toImage();
        halfway = s.resultCanvas.image();
        textHalfway = s.windowText.image();
      });
  QTest::mouseClick(button(*w, "newButton"), Qt::LeftButton);

  QVERIFY(!shown.isNull());
  Canvas atHalf(kPictureWidthPx, kPictureHeightPx, kPictureWidthUnits, kPictureHeightUnits);
  atHalf.setPicture(halfway);
  const QRect picture(0, 0, kPictureWidthPx, kPictureHeightPx);
  const QPoint corner(24 + 2, 56 + 2);
  QCOMPARE(differingOnScreen(shown, corner, atHalf, picture), 0L);
  long paintedInTopRow = 0, paintedInBottomRow = 0;
  for (int x = 0; x < kPictureWidthPx; ++x) {
    paintedInTopRow += atHalf.pixel(x, 0) != empty;
    paintedInBottomRow += atHalf.pixel(x, kPictureHeightPx - 1) != empty;
  }
  QVERIFY(paintedInTopRow > 0);
  QCOMPARE(paintedInBottomRow, 0L);

  Canvas text(Session::kWindowTextWidthPx, Session::kWindowTextHeightPx, Session::kWindowTextWidthPx - 1,
              Session::kWindowTextHeightPx - 1);
  text.setPicture(textHalfway);
  QVERIFY(pixelsOtherThan(text, kWindowBackground) > 0);  // the first pass's marks
  QCOMPARE(differingOnScreen(shown, {0, 0}, text, QRect(0, 26, Session::kWindowTextWidthPx, 30)), 0L);  // below the buttons
}

// The window's own Qt dialogs, answered by typing, by the Cancel button and
// by Escape: a name over 100 characters is asked for again, saying why, the
// name as typed in the field; OK with the field emptied gives an empty name, and Cancel at either name prompt ends "novo"
// with the picture and the names as they were. Cancel at the address prompt
// ends "poslji": nothing is sent, and the status line names the saved file.
void WindowTest::realDialogsCancelAndAskAgain() {
  MainWindow w;
  w.start();
  enum Answer { Ok, CancelButton, Escape };
  const struct {
    QString typed;
    Answer answer;
  } steps[] = {
      {QString(101, 'a'), Ok}, {"", Ok}, {"Bo", Ok},  // the first "novo"
      {"Ana", CancelButton},                          // the second
      {"Ana", Ok}, {"Jan", Escape},                   // the third
      {"ana@example.si", CancelButton},               // "poslji"
  };
  struct Seen {
    QString title, label, text;
    QPoint corner;
  };
  QList<Seen> seen;
  QStringList boxes;  // message boxes, which should not appear

  QTimer answerer;
  answerer.setInterval(10);
  connect(&answerer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      boxes << box->text();
      box->accept();
      return;
    }
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || seen.size() >= qsizetype(std::size(steps))) return;
    const auto& step = steps[seen.size()];
    seen.append({dialog->windowTitle(), dialog->labelText(), dialog->textValue(), dialog->pos()});
    auto* field = dialog->findChild<QLineEdit*>();
    field->clear();
    QTest::keyClicks(field, step.typed);
    if (step.answer == Ok) QTest::keyClick(field, Qt::Key_Return);
    else if (step.answer == Escape) QTest::keyClick(field, Qt::Key_Escape);
    else QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
  });
  answerer.start();
  QTest::mouseClick(button(w, "newButton"), Qt::LeftButton);
  const Snapshot first = w.session().resultCanvas.image();
  QTest::mouseClick(button(w, "newButton"), Qt::LeftButton);
  QTest::mouseClick(button(w, "newButton"), Qt::LeftButton);
  QTest::mouseClick(button(w, "sendButton"), Qt::LeftButton);
  answerer.stop();

  QCOMPARE(seen.size(), qsizetype(std::size(steps)));
  const QPoint friendCorner(500 / 15, 3000 / 15), ownCorner(500 / 15, 6000 / 15);
  QCOMPARE(seen[0].label, kFriendPrompt);
  QCOMPARE(seen[0].corner, friendCorner);
  QCOMPARE(seen[1].label, kFriendPrompt + "\nIME JE PREDOLGO: NAJVEČ 100 ZNAKOV");  // asked again, saying why
  QCOMPARE(seen[1].text, QString(101, 'a'));
  QCOMPARE(seen[1].corner, friendCorner);
  QCOMPARE(seen[2].label, kOwnPrompt);
  QCOMPARE(seen[2].corner, ownCorner);
  for (const Seen& dialog : seen.first(6)) QCOMPARE(dialog.title, "lumora");
  QCOMPARE(seen[6].title, "PRIJATELJEV ELEKTRONSKI NASLOV");

  // The names and the picture of the first "novo" are all that is left.
  QCOMPARE(w.session().tt, "");
  QCOMPARE(w.session().t, "Bo");
  QVERIFY(w.session().resultCanvas.image().pixels == first.pixels);
  auto reference = freshSession();
  greetHeadless(*reference, {"", "Bo"});
  QCOMPARE(differingPixels(w.session().resultCanvas, reference->resultCanvas), 0L);

  // "poslji" saved the picture and stopped at the Cancel, without a message.
  QVERIFY(boxes.isEmpty());
  const QString saved = QString::fromStdString(w.session().savedPicture);
  QVERIFY(QFile::exists(saved));
  QCOMPARE(w.findChild<QLabel*>("status")->text(), "Slika je shranjena v " + saved + ".");
}

void WindowTest::newGreetingDuringAGreeting_data() {
  QTest::addColumn<bool>("throughEvents");
  QTest::newRow("pressed while the first event point runs events") << true;
  QTest::newRow("pressed in the second deformation pass") << false;
}

// The running greeting stops where "novo" was pressed and the new one starts
// after it, never inside it: the result is exactly the headless greeting
// abandoned at that event point, followed by the new greeting.
void WindowTest::newGreetingDuringAGreeting() {
  QFETCH(bool, throughEvents);
  ScriptedPrompts prompts({"Ana", "Bo", "Marija", "Janez"});
  auto w = startWindow(prompts);
  QPushButton* novo = button(*w, "newButton");
  const Colour empty = w->session().resultCanvas.pixel(0, 0);
  PumpWithAction events(
      w->session(),
      [&](long call) { return throughEvents ? call == 1 : pastHalfOfSecondPass(w->session(), empty); },
      [&] { throughEvents ? void(QMetaObject::invokeMethod(novo, "click", Qt::QueuedConnection)) : novo->click(); });
  long pressedAt = 0;
  connect(novo, &QPushButton::clicked, [&] {
    if (pressedAt == 0) pressedAt = events.calls();  // 0 for the press that starts the first greeting
  });
  QTest::mouseClick(novo, Qt::LeftButton);

  QVERIFY(pressedAt > 0);
  QVERIFY(!w->greetingRunning());
  QCOMPARE(prompts.asked(), 4);
  QCOMPARE(w->session().tt, "Marija");
  QCOMPARE(w->session().t, "Janez");
  QVERIFY(messages_.isEmpty());

  auto reference = test::freshSession();
  greetHeadless(*reference, {"Ana", "Bo"}, pressedAt);
  greetHeadless(*reference, {"Marija", "Janez"});
  QCOMPARE(differingPixels(w->session().resultCanvas, reference->resultCanvas), 0L);
  QCOMPARE(differingPixels(w->session().windowText, reference->windowText), 0L);
}

void WindowTest::endDuringAGreeting_data() {
  QTest::addColumn<int>("how");
  QTest::newRow("izhod while the first event point runs events") << 0;
  QTest::newRow("izhod in the second deformation pass") << 1;
  QTest::newRow("window closed in the second deformation pass") << 2;
}

// The program ends at once: no further event point of the greeting runs, no
// dialog, no save that was waiting for the picture, and the window closes.
void WindowTest::endDuringAGreeting() {
  QFETCH(int, how);
  ScriptedPrompts prompts({"Ana", "Bo"});
  auto w = startWindow(prompts);
  QPushButton* izhod = button(*w, "endButton");
  const Colour empty = w->session().resultCanvas.pixel(0, 0);
  long pressedAt = 0;
  PumpWithAction events(
      w->session(), [&](long call) { return how == 0 ? call == 1 : pastHalfOfSecondPass(w->session(), empty); },
      [&] {
        pressedAt = events.calls();
        button(*w, "saveButton")->click();  // a save waiting for the picture, which never comes
        if (how == 0) QMetaObject::invokeMethod(izhod, "click", Qt::QueuedConnection);
        else if (how == 1) izhod->click();
        else w->close();
      });
  QTest::mouseClick(button(*w, "newButton"), Qt::LeftButton);

  QVERIFY(pressedAt > 0);
  QCOMPARE(events.calls(), pressedAt);
  QVERIFY(!w->greetingRunning());
  QVERIFY(!w->isVisible());
  QCOMPARE(prompts.asked(), 2);
  QVERIFY(messages_.isEmpty());
  QVERIFY(QDir(outputFolder()).isEmpty());
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
