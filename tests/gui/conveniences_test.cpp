// The window's conveniences on Qt's offscreen platform: the shortcuts press
// their buttons, the picture's context menu saves it where and as the user
// chooses, copies it, prints it, makes a card of it and opens its folder, the window shows its whole
// layout on any screen, and comes back where the user left it.
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "PaintingThreads.h"
#include "app/CanvasView.h"
#include "app/MainWindow.h"
#include "app/PrintedCard.h"
#include "raster/CardLayout.h"
#include "app/WindowSettings.h"
#include "commands/GreetingNotes.h"

using namespace lumora;

namespace {

QPushButton* button(MainWindow& w, const char* name) { return w.findChild<QPushButton*>(name); }

// Runs `answer` on each modal dialog or popup menu that opens while it lives,
// until `answer` says it has dealt with it.
class Answerer {
 public:
  explicit Answerer(std::function<bool(QWidget*)> answer) : answer_(std::move(answer)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* open = QApplication::activeModalWidget();
      if (!open) open = QApplication::activePopupWidget();
      if (open && open->isVisible() && answer_(open)) ++answered_;
    });
    timer_.start();
  }
  int answered() const { return answered_; }

 private:
  std::function<bool(QWidget*)> answer_;
  QTimer timer_;
  int answered_ = 0;
};

// Clicks the menu entry of that name in an open popup menu. The click comes
// from the event loop, after the Answerer's turn: a dialog the entry opens
// can then be answered too (a timer never fires inside its own slot).
bool clickMenuEntry(QWidget* open, const char* name) {
  auto* menu = qobject_cast<QMenu*>(open);
  if (!menu) return false;
  for (QAction* action : menu->actions())
    if (action->objectName() == name) {
      const QPoint at = menu->actionGeometry(action).center();
      QMetaObject::invokeMethod(menu, [menu, at] { QTest::mouseClick(menu, Qt::LeftButton, {}, at); }, Qt::QueuedConnection);
      return true;
    }
  return false;
}

// The picture as the window shows it, in a format files read back as.
QImage shownPicture(MainWindow& w) { return imageOf(w.session().resultCanvas).convertToFormat(QImage::Format_RGB32); }

// What a poppler tool writes on its standard output; empty when it is missing or fails.
QByteArray popplerOutput(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return process.readAllStandardOutput();
}

// A page of a PDF as pdftoppm draws it at `dpi`, cropped to `area` (in dots) when given.
QImage drawnPage(const QString& pdf, int dpi, const QRect& area = {}) {
  QStringList arguments{"-r", QString::number(dpi), "-singlefile", "-png"};
  if (!area.isNull())
    arguments << "-x" << QString::number(area.x()) << "-y" << QString::number(area.y()) << "-W"
              << QString::number(area.width()) << "-H" << QString::number(area.height());
  const QString stem = pdf + "-drawn";
  if (QProcess::execute("pdftoppm", arguments << pdf << stem) != 0) return {};
  return QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
}

QByteArray firstBytes(const QString& path, int count) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.read(count) : QByteArray();
}

}  // namespace

class ConveniencesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
  void cleanupTestCase() { test::endPaintingThreads(); }
  void init();
  void cleanup();

  void shortcutsPressTheButtons();
  void saveAsWritesTheChosenType_data();
  void saveAsWritesTheChosenType();
  void saveAsRefusesAnUnknownType();
  void statusLineNamesTheSavedFileAndOpensItsFolder();
  void pictureMenuBeforeAGreeting();
  void windowComesBackWhereItWasLeft_data();
  void windowComesBackWhereItWasLeft();
  void wholeLayoutFitsTheScreen();
  void placeFromALargerScreenIsBroughtInside();
  void sizeTooSmallForTheLayoutIsNotRestored();
  void printedPictureFillsThePageInProportion();
  void cardIsAnA6PageOfThePictureAndTheMessage();

  // Stands in for the desktop's file manager.
  void openFileUrl(const QUrl& url) { openedUrls_ << url; }

 private:
  std::unique_ptr<MainWindow> startWindow();
  void makeGreeting(MainWindow& w);
  void openPictureMenu(MainWindow& w);
  QString outputFolder() const { return home_->filePath("wimgx"); }

  std::unique_ptr<QTemporaryDir> home_;  // HOME and XDG_CONFIG_HOME of each test
  std::unique_ptr<ScriptedPrompts> prompts_;
  QStringList messages_;  // what the window showed the user
  QList<QUrl> openedUrls_;
};

void ConveniencesTest::init() {
  home_ = std::make_unique<QTemporaryDir>();
  QVERIFY(home_->isValid());
  qputenv("HOME", home_->path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", home_->filePath(".config").toLocal8Bit());
  prompts_ = std::make_unique<ScriptedPrompts>(ScriptedPrompts::Answers{"Ana", "Bo", "Ana", "Jan"});
  messages_.clear();
  openedUrls_.clear();
  QDesktopServices::setUrlHandler("file", this, "openFileUrl");
}

void ConveniencesTest::cleanup() {
  QDesktopServices::unsetUrlHandler("file");
  home_.reset();
}

std::unique_ptr<MainWindow> ConveniencesTest::startWindow() {
  auto w = std::make_unique<MainWindow>(*prompts_, [this](const QString& text) { messages_ << text; });
  w->start();
  if (!QTest::qWaitForWindowActive(w.get())) qWarning("the window was not activated");
  return w;
}

void ConveniencesTest::makeGreeting(MainWindow& w) {
  const int asked = prompts_->asked();
  QTest::mouseClick(button(w, "newButton"), Qt::LeftButton);
  QCOMPARE(prompts_->asked(), asked + 2);
  QVERIFY(w.session().pictureFinished);
}

// A right click on the picture; the menu it opens is answered by an Answerer.
void ConveniencesTest::openPictureMenu(MainWindow& w) {
  QWidget* picture = w.findChild<QWidget*>("resultView");
  const QPoint at(100, 100);
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, picture->mapToGlobal(at));
  QApplication::sendEvent(picture, &click);
}

// Each shortcut presses its button, whose command then runs as after a click;
// F1 shows the help, which names the shortcuts.
void ConveniencesTest::shortcutsPressTheButtons() {
  auto w = startWindow();
  QStringList seen;  // the dialogs the commands opened: the help, the send's questions
  Answerer dismiss([&](QWidget* open) {
    auto* dialog = qobject_cast<QDialog*>(open);
    if (!dialog) return false;
    auto* box = qobject_cast<QMessageBox*>(dialog);
    seen << (box ? box->text() : dialog->windowTitle());
    dialog->reject();
    return true;
  });
  QSignalSpy novo(button(*w, "newButton"), &QPushButton::clicked), send(button(*w, "sendButton"), &QPushButton::clicked),
      save(button(*w, "saveButton"), &QPushButton::clicked), izhod(button(*w, "endButton"), &QPushButton::clicked);

  QTest::keyClick(w.get(), Qt::Key_N, Qt::ControlModifier);
  QCOMPARE(novo.size(), 1);
  QCOMPARE(prompts_->asked(), 2);  // the greeting was made

  QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(save.size(), 1);
  QCOMPARE(QDir(outputFolder()).entryList(QDir::Files).size(), 1);

  QGuiApplication::clipboard()->clear();
  QTest::keyClick(w.get(), Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), shownPicture(*w));

  QTest::keyClick(w.get(), Qt::Key_E, Qt::ControlModifier);
  QCOMPARE(send.size(), 1);
  QCOMPARE(seen.size(), 1);  // the first send asks how to send, and is dismissed

  w->activateWindow();  // back from that question, as a window manager would bring it
  QVERIFY(QTest::qWaitForWindowActive(w.get()));
  seen.clear();
  QTest::keyClick(w.get(), Qt::Key_F1);
  QCOMPARE(seen.size(), 1);
  for (const char* shortcut : {"Ctrl+N", "Ctrl+E", "Ctrl+S", "Ctrl+Q", "Ctrl+C", "Ctrl+P"})
    QVERIFY2(seen[0].contains(shortcut), qPrintable(seen[0]));
  for (const char* words : {"kartico PDF", "»voscilo«", "»New Year greeting«", "{name}", "več vrstic"})
    QVERIFY2(seen[0].contains(QString::fromUtf8(words)), qPrintable(seen[0]));

  // Ctrl+P opens the print dialog.
  w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w.get()));
  seen.clear();
  QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier);
  QCOMPARE(seen.size(), 1);

  w->activateWindow();  // back from the help, as a window manager would bring it
  QVERIFY(QTest::qWaitForWindowActive(w.get()));
  QTest::keyClick(w.get(), Qt::Key_Q, Qt::ControlModifier);
  QCOMPARE(izhod.size(), 1);
  QVERIFY(!w->isVisible());
  QCOMPARE(novo.size() + send.size() + save.size(), 3);  // each key pressed its own button only
}

void ConveniencesTest::saveAsWritesTheChosenType_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("filter");  // 0 PNG, 1 BMP: the file type chosen in the dialog
  QTest::addColumn<QString>("written");
  QTest::newRow("a .png name") << "ana.png" << 0 << "ana.png";
  QTest::newRow("a .bmp name, whatever the type chosen") << "ana.bmp" << 0 << "ana.bmp";
  QTest::newRow("upper case") << "ANA.PNG" << 1 << "ANA.PNG";
  QTest::newRow("no extension, PNG chosen") << "ana" << 0 << "ana.png";
  QTest::newRow("no extension, BMP chosen") << "ana" << 1 << "ana.bmp";
}

// Through the menu and the real file dialog: the file has the type its name
// says and exactly the picture; a PNG carries the names.
void ConveniencesTest::saveAsWritesTheChosenType() {
  QFETCH(QString, typed);
  QFETCH(int, filter);
  QFETCH(QString, written);
  auto w = startWindow();
  makeGreeting(*w);
  QDir(home_->path()).mkdir("elsewhere");
  QString offered;
  Answerer answer([&](QWidget* open) {
    if (clickMenuEntry(open, "saveAs")) return true;
    auto* dialog = qobject_cast<QFileDialog*>(open);
    if (!dialog) return false;
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    offered = name->text();
    for (int k = 0; k < filter; ++k) QTest::keyClick(dialog->findChild<QComboBox*>("fileTypeCombo"), Qt::Key_Down);
    name->setText(home_->filePath("elsewhere/" + typed));
    QTest::keyClick(name, Qt::Key_Return);
    return true;
  });
  openPictureMenu(*w);
  QTRY_COMPARE(answer.answered(), 2);

  QCOMPARE(offered, QString::fromStdString(w->session().imeslike) + ".png");
  QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
  const QString path = home_->filePath("elsewhere/" + written);
  QCOMPARE(QDir(home_->filePath("elsewhere")).entryList(QDir::Files), QStringList{written});
  const bool png = written.endsWith("png", Qt::CaseInsensitive);
  QCOMPARE(firstBytes(path, png ? 4 : 2), png ? QByteArray("\x89PNG") : QByteArray("BM"));
  QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), shownPicture(*w));
  QCOMPARE(w->findChild<QLabel*>("status")->text(), "Slika je shranjena v " + path + ".");
  if (png) {
    const ReadGreetingNames names = greetingNamesOf(path.toStdString());
    QVERIFY(names.result);
    QCOMPARE(names.names.friendName, "Ana");
    QCOMPARE(names.names.ownName, "Bo");
  }
}

void ConveniencesTest::saveAsRefusesAnUnknownType() {
  auto w = startWindow();
  makeGreeting(*w);
  Answerer answer([&](QWidget* open) {
    if (clickMenuEntry(open, "saveAs")) return true;
    auto* dialog = qobject_cast<QFileDialog*>(open);
    if (!dialog) return false;
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    name->setText(home_->filePath("ana.jpg"));
    QTest::keyClick(name, Qt::Key_Return);
    return true;
  });
  openPictureMenu(*w);
  QTRY_COMPARE(answer.answered(), 2);
  QCOMPARE(messages_, QStringList{"Slika ni shranjena: ime " + home_->filePath("ana.jpg") + " se ne konča s .png ali .bmp."});
  QVERIFY(!QFile::exists(home_->filePath("ana.jpg")));
}

// After "shrani" the status line names the file, and the link beside it
// opens the file's folder.
void ConveniencesTest::statusLineNamesTheSavedFileAndOpensItsFolder() {
  auto w = startWindow();
  auto* link = w->findChild<QLabel*>("openSavedFolder");
  QVERIFY(!link->isVisible());
  makeGreeting(*w);
  QTest::mouseClick(button(*w, "saveButton"), Qt::LeftButton);

  const QString saved = QString::fromStdString(w->session().savedPicture);
  QCOMPARE(QFileInfo(saved).absolutePath(), outputFolder());
  auto* status = w->findChild<QLabel*>("status");
  QCOMPARE(status->text(), "Slika je shranjena v " + saved + ".");
  QVERIFY(link->isVisible());
  QVERIFY(link->x() >= status->x() + status->fontMetrics().horizontalAdvance(status->text()));
  QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
  QTRY_COMPARE(openedUrls_, QList<QUrl>{QUrl::fromLocalFile(outputFolder())});

  makeGreeting(*w);  // a new greeting clears the line
  QVERIFY(status->text().isEmpty());
  QVERIFY(!link->isVisible());
}

// Before the first greeting there is nothing to save or copy; the pictures
// folder opens in the file manager, made again when it has gone.
void ConveniencesTest::pictureMenuBeforeAGreeting() {
  auto w = startWindow();
  QVERIFY(QDir(outputFolder()).removeRecursively());
  QMap<QString, bool> enabled;
  Answerer answer([&](QWidget* open) {
    auto* menu = qobject_cast<QMenu*>(open);
    if (!menu) return false;
    for (QAction* action : menu->actions()) enabled[action->objectName()] = action->isEnabled();
    return clickMenuEntry(open, "openFolder");
  });
  openPictureMenu(*w);
  QTRY_COMPARE(answer.answered(), 1);

  QCOMPARE(enabled.value("saveAs", true), false);
  QCOMPARE(enabled.value("copy", true), false);
  QCOMPARE(enabled.value("openFolder", false), true);
  QTRY_COMPARE(openedUrls_, QList<QUrl>{QUrl::fromLocalFile(outputFolder())});
  QVERIFY(QDir(outputFolder()).exists());
  QVERIFY(messages_.isEmpty());
}

void ConveniencesTest::windowComesBackWhereItWasLeft_data() {
  QTest::addColumn<bool>("maximised");
  QTest::newRow("maximised, as it opens the first time") << true;
  QTest::newRow("restored, moved and resized") << false;
}

// Closed with izhod, the window opens again as it was; the place is kept in
// the [window] group of lumora.ini.
void ConveniencesTest::windowComesBackWhereItWasLeft() {
  QFETCH(bool, maximised);
  const QRect placed(40, 50, 1000, 800);
  {
    auto first = startWindow();
    QVERIFY(first->windowState() & Qt::WindowMaximized);
    if (!maximised) {
      first->showNormal();
      first->setGeometry(placed);
      QTRY_COMPARE(first->geometry(), placed);
    }
    QTest::mouseClick(button(*first, "endButton"), Qt::LeftButton);
    QVERIFY(!first->isVisible());
  }
  QCOMPARE(settingsFile(), home_->filePath(".config/lumora/lumora.ini"));
  QVERIFY(QSettings(settingsFile(), QSettings::IniFormat).contains("window/geometry"));

  auto again = startWindow();
  QCOMPARE(bool(again->windowState() & Qt::WindowMaximized), maximised);
  if (!maximised) QCOMPARE(again->geometry(), placed);
}

// The window is never smaller than its whole layout: the picture and the
// status line under it. On a screen with room for it that is the picture one
// to one; on a screen whose free area is smaller (CTest runs this on a
// 1366 x 720 screen too), the picture's view is scaled down to fit, its
// proportions kept, while the picture copied is as large as ever.
void ConveniencesTest::wholeLayoutFitsTheScreen() {
  auto w = startWindow();
  w->showNormal();
  w->resize(300, 200);  // as small as the user can drag it
  QTRY_COMPARE(w->size(), w->minimumSize());
  const QSize frame = w->frameGeometry().size() - w->size();
  const QSize room = w->screen()->availableGeometry().size() - frame;
  QVERIFY2(room.expandedTo(w->size()) == room, qPrintable(QString("%1x%2").arg(w->width()).arg(w->height())));

  const QWidget* picture = w->findChild<QWidget*>("resultView");
  const QLabel* status = w->findChild<QLabel*>("status");
  QVERIFY(w->rect().contains(picture->geometry()) && w->rect().contains(status->geometry()));
  QCOMPARE(status->geometry().top(), picture->geometry().bottom() + 3);
  QCOMPARE(status->width(), picture->width());
  const QSize shown = picture->size() - QSize(4, 4);  // inside the border
  const QSize canvas(w->session().resultCanvas.widthPx(), w->session().resultCanvas.heightPx());
  QVERIFY(qAbs(shown.width() * double(canvas.height()) / canvas.width() - shown.height()) <= 1.0);
  const QSize oneToOne(948, 755);
  if (room.expandedTo(oneToOne) == room) {
    QCOMPARE(w->minimumSize(), oneToOne);
    QCOMPARE(shown, canvas);
  } else {
    QVERIFY(shown.width() < canvas.width());
  }

  makeGreeting(*w);
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(w.get(), Qt::Key_C, Qt::ControlModifier);
  const QImage copied = QGuiApplication::clipboard()->image();
  QCOMPARE(copied.size(), canvas);
  QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), shownPicture(*w));
}

// A place remembered on a larger screen opens inside this one's free area.
void ConveniencesTest::placeFromALargerScreenIsBroughtInside() {
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  {
    auto first = startWindow();
    first->showNormal();
    first->setGeometry(QRect(free.topLeft() + QPoint(400, 300), free.size() + QSize(800, 600)));
    QTest::mouseClick(button(*first, "endButton"), Qt::LeftButton);
  }
  auto again = startWindow();
  QVERIFY(!(again->windowState() & Qt::WindowMaximized));
  QVERIFY2(free.contains(again->frameGeometry()), qPrintable(QString("%1,%2 %3x%4")
                                                                 .arg(again->frameGeometry().x())
                                                                 .arg(again->frameGeometry().y())
                                                                 .arg(again->frameGeometry().width())
                                                                 .arg(again->frameGeometry().height())));
}

// A size remembered before the window had its minimum, smaller than the
// whole layout, opens at the minimum instead.
void ConveniencesTest::sizeTooSmallForTheLayoutIsNotRestored() {
  QWidget older;
  older.setGeometry(60, 70, 300, 200);
  QSettings(settingsFile(), QSettings::IniFormat).setValue("window/geometry", older.saveGeometry());
  auto w = startWindow();
  QVERIFY(!(w->windowState() & Qt::WindowMaximized));
  QCOMPARE(w->size(), w->minimumSize());
  QCOMPARE(w->findChild<QWidget*>("resultView")->size(), QSize(900, 675));
}


// The picture printed on a page of a PDF printer (what a print dialog's
// "Print to file" gives): one page, the picture as wide as the page allows,
// its proportions kept. The menu's entry opens Qt's print dialog.
void ConveniencesTest::printedPictureFillsThePageInProportion() {
  if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) QSKIP("pdfinfo and pdftoppm (poppler-utils) are not installed");
  auto w = startWindow();
  makeGreeting(*w);
  bool dialogShown = false;
  Answerer answer([&](QWidget* open) {
    if (clickMenuEntry(open, "print")) return true;
    auto* dialog = qobject_cast<QPrintDialog*>(open);
    if (!dialog) return false;
    dialogShown = true;
    dialog->reject();
    return true;
  });
  openPictureMenu(*w);
  QTRY_COMPARE(answer.answered(), 2);
  QVERIFY(dialogShown);

  const QString pdf = home_->filePath("printed.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setPageSize(QPageSize(QPageSize::A4));
  QVERIFY(printPicture(printer, shownPicture(*w)));
  QVERIFY(QRegularExpression("\nPages: +1\n").match(popplerOutput("pdfinfo", {pdf})).hasMatch());

  // The picture's bounds on the page drawn at 50 dpi: everything not white.
  const QImage page = drawnPage(pdf, 50);
  QVERIFY(!page.isNull());
  QRect bounds;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (page.pixel(x, y) != qRgb(255, 255, 255)) bounds |= QRect(x, y, 1, 1);
  const double proportion = double(bounds.width()) / bounds.height(), picture = 896.0 / 671;
  QVERIFY2(qAbs(proportion / picture - 1) < 0.01, qPrintable(QString::number(proportion)));
  QVERIFY2(bounds.width() > page.width() * 0.85, qPrintable(QString::number(bounds.width())));  // within the margins
}

// The card from the picture's menu: the message under the picture on
// request (and the choice remembered), one A6 page, landscape, whose picture
// area shows the picture pixel for pixel.
void ConveniencesTest::cardIsAnA6PageOfThePictureAndTheMessage() {
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) QSKIP("pdfinfo and pdftoppm (poppler-utils) are not installed");
  auto w = startWindow();
  makeGreeting(*w);
  const QString pdf = home_->filePath("card.pdf");
  Answerer answer([&](QWidget* open) {
    if (clickMenuEntry(open, "card")) return true;
    if (open->objectName() == "CardDialog") {
      open->findChild<QCheckBox*>("withMessage")->setChecked(true);
      open->findChild<QPlainTextEdit*>("message")->setPlainText("Draga Ana,\nsrečno 2027!");
      qobject_cast<QDialog*>(open)->accept();
      return true;
    }
    auto* dialog = qobject_cast<QFileDialog*>(open);
    if (!dialog) return false;
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    name->setText(pdf);
    QTest::keyClick(name, Qt::Key_Return);
    return true;
  });
  openPictureMenu(*w);
  QTRY_COMPARE(answer.answered(), 3);
  QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
  QVERIFY(QSettings(settingsFile(), QSettings::IniFormat).value("card/message").toBool());

  const QByteArray info = popplerOutput("pdfinfo", {pdf});
  QVERIFY2(QRegularExpression("\nPages: +1\n").match(info).hasMatch(), info.constData());
  QVERIFY2(QRegularExpression("\nPage size: +420 x 297 pts").match(info).hasMatch(), info.constData());
  QVERIFY(QString::fromUtf8(popplerOutput("pdftotext", {pdf, "-"})).contains("Draga Ana,\nsrečno 2027!"));

  // The card without a message, whose picture is larger, at 800 dpi: over
  // four dots to a picture pixel, where poppler copies the pixels unsmoothed
  // (it smooths below four), the centre of each shows exactly its colour.
  const QImage picture = shownPicture(*w);
  const QString bare = home_->filePath("bare.pdf");
  QVERIFY(writeCardPdf(bare, imageOf(w->session().resultCanvas), {}));
  const CardBox box = cardLayout(picture.width(), picture.height(), false).picture;
  constexpr double kDotsPerPoint = 800.0 / 72;
  const QRect area(int(box.x * kDotsPerPoint), int(box.y * kDotsPerPoint), int(box.width * kDotsPerPoint) + 2,
                   int(box.height * kDotsPerPoint) + 2);
  const QImage shown = drawnPage(bare, 800, area);
  QVERIFY(!shown.isNull());
  int unlike = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const int sx = int((box.x + (x + 0.5) * box.width / picture.width()) * kDotsPerPoint) - area.x();
      const int sy = int((box.y + (y + 0.5) * box.height / picture.height()) * kDotsPerPoint) - area.y();
      unlike += shown.pixel(sx, sy) != picture.pixel(x, y);
    }
  QCOMPARE(unlike, 0);
}

QTEST_MAIN(ConveniencesTest)
#include "conveniences_test.moc"
