// The window on Qt's offscreen platform: start-up, a greeting through the
// prompts, the save and send commands, and commands pressed while a greeting
// is being made. Pictures are checked against the same greeting made headless.
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>
#include <memory>

#include "session/Draws.h"
#include "app/Startup.h"
#include "session/Settings.h"
#include "app/MainWindow.h"
#include "compose/Greeting.h"
#include "support/FreshSession.h"

using namespace lumora;

namespace {

const QString kFriendPrompt = "VNESI IME PRIJATELJA\nPROGRAM LOČI VELIKE IN MALE ČRKE (Marija ni enako marija)";
const QString kOwnPrompt = "VNESI TVOJE IME\nPROGRAM LOČI VELIKE IN MALE ČRKE (Marija ni enako marija)";

// Throws at one event point, as the window's pump does when a greeting is abandoned there.
class StopAtCall final : public EventPump {
 public:
  explicit StopAtCall(long call) : stopAt_(call) {}
  void doEvents() override {
    if (++calls_ == stopAt_) throw GreetingAbandoned{};
  }

 private:
  long stopAt_;
  long calls_ = 0;
};

// One greeting made headless from the given answers to the prompts, as
// lumora-render makes it; with stopAtCall, abandoned at that event point.
void greetHeadless(Session& s, std::deque<std::string> answers, long stopAtCall = 0) {
  ScriptedPrompts prompts(std::move(answers));
  StopAtCall events(stopAtCall);
  PromptService* const ownPrompts = s.prompts;
  EventPump* const ownEvents = s.events;
  s.prompts = &prompts;
  s.events = &events;
  try {
    newGreeting(s);
  } catch (const GreetingAbandoned&) {
  }
  s.prompts = ownPrompts;
  s.events = ownEvents;
}

// Stands between a greeting and the window's pump: at the first call for
// which `when` holds it runs `act` (a button press, say), then lets the
// window's pump go on as usual, and then runs `after`.
class PumpWithAction final : public EventPump {
 public:
  PumpWithAction(Session& s, std::function<bool(long call)> when, std::function<void()> act,
                 std::function<void()> after = [] {})
      : window_(*s.events), when_(std::move(when)), act_(std::move(act)), after_(std::move(after)) {
    s.events = this;
  }
  void doEvents() override {
    ++calls_;
    const bool now = !acted_ && when_(calls_);
    if (now) {
      acted_ = true;
      act_();
    }
    window_.doEvents();
    if (now) after_();
  }
  long calls() const { return calls_; }

 private:
  EventPump& window_;
  std::function<bool(long)> when_;
  std::function<void()> act_;
  std::function<void()> after_;
  long calls_ = 0;
  bool acted_ = false;
};

long differingPixels(const Canvas& a, const Canvas& b) {
  long count = 0;
  for (int k = 0; k < a.widthPx() * a.heightPx(); ++k) count += a.pixels()[k] != b.pixels()[k];
  return count;
}

long pixelsOtherThan(const Canvas& c, Colour colour) {
  long count = 0;
  for (int k = 0; k < c.widthPx() * c.heightPx(); ++k) count += c.pixels()[k] != colour;
  return count;
}

// Pixels of the canvas within area (in canvas pixels) that the image does not
// show at corner + (x, y); the part of area outside the image is left out.
long differingOnScreen(const QImage& shown, QPoint corner, const Canvas& c, QRect area = {}) {
  if (area.isNull()) area = QRect(0, 0, c.widthPx(), c.heightPx());
  area &= shown.rect().translated(-corner);
  const QImage rgb = shown.convertToFormat(QImage::Format_RGB32);
  long count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const Colour p = c.pixel(x, y);
      count += rgb.pixel(corner + QPoint(x, y)) != qRgb(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF);
    }
  return count;
}

QPushButton* button(MainWindow& w, const char* name) { return w.findChild<QPushButton*>(name); }

// Whether the second deformation pass has painted the middle row of the result canvas.
bool pastHalfOfSecondPass(const Session& s, Colour empty) {
  for (int x = 0; x < s.Picture4.widthPx(); ++x)
    if (s.Picture4.pixel(x, s.Picture4.heightPx() / 2) != empty) return true;
  return false;
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
  void init();
  void cleanup() { home_.reset(); }

  void startUpState();
  void wholeGreetingMatchesTheHeadlessOne();
  void secondPassIsSeenRowByRow();
  void realDialogsCancelAndAskAgain();
  void saveWritesThePicture();
  void saveIntoAMissingFolderSaysWhy_data();
  void saveIntoAMissingFolderSaysWhy();
  void sendFailureSaysWhy();
  void commandsDuringAGreeting();
  void newGreetingDuringAGreeting_data();
  void newGreetingDuringAGreeting();
  void endDuringAGreeting_data();
  void endDuringAGreeting();

 private:
  std::unique_ptr<MainWindow> startWindow(PromptService& prompts);
  QString outputFolder() const { return home_->filePath("wimgx"); }

  std::unique_ptr<QTemporaryDir> home_;  // HOME of each test: the output folder lies in it
  QStringList messages_;                 // what the window showed the user
};

// Each test gets a HOME of its own and a clean list of messages.
void WindowTest::init() {
  home_ = std::make_unique<QTemporaryDir>();
  QVERIFY(home_->isValid());
  qputenv("HOME", home_->path().toLocal8Bit());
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

  QCOMPARE(w->objectName(), "Form1");
  QCOMPARE(w->windowTitle(), "lumora");
  QVERIFY(w->windowState() & Qt::WindowMaximized);
  const struct {
    const char* name;
    QString caption;
    QRect geometry;
  } buttons[] = {
      {"Command5", "novo", {24, 8, 41, 17}},
      {"Command20", "poslji voscilo prijatelju", {72, 8, 145, 17}},
      {"Command3", "shrani na ~/wimgx", {224, 8, 113, 17}},
      {"Command2", "izhod", {344, 8, 41, 17}},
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
  QWidget* picture = w->findChild<QWidget*>("Picture4");
  QVERIFY(picture && picture->isVisible());
  QCOMPARE(picture->geometry(), QRect(24, 56, 900, 675));
  QCOMPARE(pixelsOtherThan(s.Picture4, s.Picture4.pixel(0, 0)), 0L);
  QCOMPARE(differingOnScreen(picture->grab().toImage(), {2, 2}, s.Picture4), 0L);
  QCOMPARE(pixelsOtherThan(s.Form1Text, kWindowBackground), 0L);

  // "izhod" before any greeting ends the program at once.
  QTest::mouseClick(button(*w, "Command2"), Qt::LeftButton);
  QVERIFY(!w->isVisible());
  QVERIFY(messages_.isEmpty());
}

void WindowTest::wholeGreetingMatchesTheHeadlessOne() {
  ScriptedPrompts prompts({"Ana", "Bo"});
  auto w = startWindow(prompts);
  QTest::mouseClick(button(*w, "Command5"), Qt::LeftButton);
  QCOMPARE(prompts.asked(), 2);
  QVERIFY(!w->greetingRunning());

  auto reference = test::freshSession();
  greetHeadless(*reference, {"Ana", "Bo"});
  const Session& s = w->session();
  QCOMPARE(s.seed, reference->seed);
  QCOMPARE(differingPixels(s.Picture4, reference->Picture4), 0L);
  QCOMPARE(differingPixels(s.Form1Text, reference->Form1Text), 0L);

  // On screen: the picture one to one inside its border, and the progress
  // marks where they were printed (the rows below the buttons).
  QCOMPARE(differingOnScreen(w->findChild<QWidget*>("Picture4")->grab().toImage(), {2, 2}, s.Picture4), 0L);
  QVERIFY(pixelsOtherThan(s.Form1Text, kWindowBackground) > 0);
  QCOMPARE(differingOnScreen(w->grab().toImage(), {0, 0}, s.Form1Text, QRect(0, 26, 948, 30)), 0L);
  QVERIFY(messages_.isEmpty());
}

// Halfway through the second deformation pass the screen shows the result
// canvas as it is then: the new rows at the top, the old picture below.
void WindowTest::secondPassIsSeenRowByRow() {
  ScriptedPrompts prompts({"Ana", "Bo"});
  auto w = startWindow(prompts);
  const Session& s = w->session();
  const Colour empty = s.Picture4.pixel(0, 0);
  QImage shown;  // what the platform was given to show
  Snapshot halfway;
  PumpWithAction events(
      w->session(), [&](long) { return pastHalfOfSecondPass(s, empty); },
      [&] { QThread::msleep(QtEventPump::kFrameMs + 4); },  // the window's pump is due to paint
      [&] {
        shown = w->screen()->grabWindow(w->winId()).toImage();
        halfway = s.Picture4.image();
      });
  QTest::mouseClick(button(*w, "Command5"), Qt::LeftButton);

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
}

// The window's own Qt dialogs, answered by typing and by the Cancel button:
// a name over 100 characters is asked for again, Cancel gives an empty name.
void WindowTest::realDialogsCancelAndAskAgain() {
  MainWindow w;
  w.start();
  const struct {
    QString typed;
    bool ok;
  } steps[] = {{QString(101, 'a'), true}, {"Ana", false}, {"Bo", true}};
  struct Seen {
    QString title, label;
    QPoint corner;
  };
  QList<Seen> seen;

  QTimer answerer;
  answerer.setInterval(10);
  connect(&answerer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || seen.size() >= qsizetype(std::size(steps))) return;
    const auto& step = steps[seen.size()];
    seen.append({dialog->windowTitle(), dialog->labelText(), dialog->pos()});
    auto* field = dialog->findChild<QLineEdit*>();
    QTest::keyClicks(field, step.typed);
    if (step.ok) QTest::keyClick(field, Qt::Key_Return);
    else QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
  });
  answerer.start();
  QTest::mouseClick(button(w, "Command5"), Qt::LeftButton);
  answerer.stop();

  QCOMPARE(seen.size(), 3);
  const QPoint friendCorner(500 / 15, 3000 / 15), ownCorner(500 / 15, 6000 / 15);
  QCOMPARE(seen[0].label, kFriendPrompt);
  QCOMPARE(seen[0].corner, friendCorner);
  QCOMPARE(seen[1].label, kFriendPrompt);  // asked again, without a word about the length
  QCOMPARE(seen[1].corner, friendCorner);
  QCOMPARE(seen[2].label, kOwnPrompt);
  QCOMPARE(seen[2].corner, ownCorner);
  for (const Seen& dialog : seen) QCOMPARE(dialog.title, "lumora");
  QCOMPARE(w.session().tt, "");
  QCOMPARE(w.session().t, "Bo");
}

void WindowTest::saveWritesThePicture() {
  ScriptedPrompts prompts({"Ana", "Bo"});
  auto w = startWindow(prompts);
  QTest::mouseClick(button(*w, "Command5"), Qt::LeftButton);
  QTest::mouseClick(button(*w, "Command3"), Qt::LeftButton);
  QVERIFY(messages_.isEmpty());

  const QStringList files = QDir(outputFolder()).entryList(QDir::Files);
  QCOMPARE(files.size(), 1);
  QVERIFY2(QRegularExpression("^GR-\\d{14}\\.bmp$").match(files[0]).hasMatch(), qPrintable(files[0]));
  QCOMPARE(files[0], QString::fromStdString(w->session().imeslike) + ".bmp");
  const QImage saved(QDir(outputFolder()).filePath(files[0]), "BMP");
  QCOMPARE(saved.size(), QSize(896, 671));
  QCOMPARE(differingOnScreen(saved, {0, 0}, w->session().Picture4), 0L);
}

// Tests run as root, whom permissions do not stop: the folder is made
// impossible by what stands in its place instead.
void WindowTest::saveIntoAMissingFolderSaysWhy_data() {
  QTest::addColumn<bool>("fileInTheWay");
  QTest::newRow("a file where the folder should be") << true;
  QTest::newRow("HOME missing, so the folder could not be made") << false;
}

void WindowTest::saveIntoAMissingFolderSaysWhy() {
  QFETCH(bool, fileInTheWay);
  if (fileInTheWay) {
    QFile file(outputFolder());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a folder");
  } else {
    qputenv("HOME", home_->filePath("gone").toLocal8Bit());
  }
  ScriptedPrompts prompts;
  auto w = startWindow(prompts);

  QTest::mouseClick(button(*w, "Command3"), Qt::LeftButton);
  const QString folder = QString::fromStdString(w->session().outputFolder);
  QCOMPARE(messages_, QStringList{"Slika ni shranjena v " + folder + ": mapa ne obstaja."});
  QCOMPARE(QDir(home_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
           fileInTheWay ? QStringList{"wimgx"} : QStringList{});
  QVERIFY(w->isVisible());  // the program goes on
}

void WindowTest::sendFailureSaysWhy() {
  ScriptedPrompts prompts;  // Cancel in every prompt: no address
  auto w = startWindow(prompts);
  QTest::mouseClick(button(*w, "Command20"), Qt::LeftButton);
  QCOMPARE(messages_.size(), 1);
  QVERIFY2(messages_[0].startsWith("Voščilo ni poslano: "), qPrintable(messages_[0]));
  QVERIFY(w->isVisible());
}

// "shrani" and "poslji" pressed during a greeting run at once on the picture
// as it is, and the greeting goes on to the same picture as without them.
void WindowTest::commandsDuringAGreeting() {
  ScriptedPrompts prompts({"Ana", "Bo"});  // the send's address prompt gets Cancel
  auto w = startWindow(prompts);
  const Colour empty = w->session().Picture4.pixel(0, 0);
  Snapshot atPress;
  PumpWithAction events(
      w->session(), [&](long) { return pastHalfOfSecondPass(w->session(), empty); },
      [&] {
        atPress = w->session().Picture4.image();
        button(*w, "Command3")->click();
        button(*w, "Command20")->click();
      });
  QTest::mouseClick(button(*w, "Command5"), Qt::LeftButton);

  QVERIFY(!atPress.pixels.empty());
  QCOMPARE(prompts.asked(), 3);  // two names, then the address
  QCOMPARE(messages_.size(), 1);
  QVERIFY2(messages_[0].startsWith("Voščilo ni poslano: "), qPrintable(messages_[0]));

  const QStringList files = QDir(outputFolder()).entryList(QDir::Files);
  QCOMPARE(files.size(), 1);
  const QImage saved(QDir(outputFolder()).filePath(files[0]), "BMP");
  Canvas pressed(kPictureWidthPx, kPictureHeightPx, kPictureWidthUnits, kPictureHeightUnits);
  pressed.setPicture(atPress);
  QCOMPARE(differingOnScreen(saved, {0, 0}, pressed), 0L);

  auto reference = test::freshSession();
  greetHeadless(*reference, {"Ana", "Bo"});
  QCOMPARE(differingPixels(w->session().Picture4, reference->Picture4), 0L);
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
  QPushButton* novo = button(*w, "Command5");
  const Colour empty = w->session().Picture4.pixel(0, 0);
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
  QCOMPARE(differingPixels(w->session().Picture4, reference->Picture4), 0L);
  QCOMPARE(differingPixels(w->session().Form1Text, reference->Form1Text), 0L);
}

void WindowTest::endDuringAGreeting_data() {
  QTest::addColumn<int>("how");
  QTest::newRow("izhod while the first event point runs events") << 0;
  QTest::newRow("izhod in the second deformation pass") << 1;
  QTest::newRow("window closed in the second deformation pass") << 2;
}

// The program ends at once: no further event point of the greeting runs, no
// dialog, and the window closes.
void WindowTest::endDuringAGreeting() {
  QFETCH(int, how);
  ScriptedPrompts prompts({"Ana", "Bo"});
  auto w = startWindow(prompts);
  QPushButton* izhod = button(*w, "Command2");
  const Colour empty = w->session().Picture4.pixel(0, 0);
  long pressedAt = 0;
  PumpWithAction events(
      w->session(), [&](long call) { return how == 0 ? call == 1 : pastHalfOfSecondPass(w->session(), empty); },
      [&] {
        pressedAt = events.calls();
        if (how == 0) QMetaObject::invokeMethod(izhod, "click", Qt::QueuedConnection);
        else if (how == 1) izhod->click();
        else w->close();
      });
  QTest::mouseClick(button(*w, "Command5"), Qt::LeftButton);

  QVERIFY(pressedAt > 0);
  QCOMPARE(events.calls(), pressedAt);
  QVERIFY(!w->greetingRunning());
  QVERIFY(!w->isVisible());
  QCOMPARE(prompts.asked(), 2);
  QVERIFY(messages_.isEmpty());
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
