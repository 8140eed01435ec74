#include "app/MainWindow.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <exception>

#include "app/Startup.h"
#include "session/Settings.h"
#include "app/CanvasView.h"
#include "app/Language.h"
#include "app/QtPrompts.h"
#include "compose/Greeting.h"
#include "output/SendCommand.h"
#include "output/SaveCommand.h"

namespace lumora {

namespace {

constexpr QPoint kCanvasCorner{24, 56};  // top-left corner of the stacked canvases
constexpr int kCanvasBorderPx = 2;
constexpr QSize kRestoredSize{948, 755};  // room for the canvases and a margin like the left one

QColor toQColor(Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

MainWindow::MainWindow()
    : MainWindow(nullptr, [this](const QString& text) { QMessageBox::warning(this, "lumora", text); }) {}

MainWindow::MainWindow(PromptService& prompts, ShowMessage showMessage) : MainWindow(&prompts, std::move(showMessage)) {}

MainWindow::MainWindow(PromptService* prompts, ShowMessage showMessage)
    : session_(std::make_unique<Session>()),
      showMessage_(std::move(showMessage)),
      pump_([this] { repaintCanvases(); }, [this] { return newGreetingWanted_ || endWanted_; }) {
  if (!prompts) {
    ownPrompts_ = std::make_unique<QtPrompts>(this);
    prompts = ownPrompts_.get();
  }
  session_->prompts = prompts;
  session_->events = &pump_;

  setObjectName("Form1");
  setWindowTitle("lumora");
  resize(kRestoredSize);
  QPalette background = palette();
  background.setColor(QPalette::Window, toQColor(kWindowBackground));
  setPalette(background);
  setAutoFillBackground(true);

  addButtons();
  picture4_ = new CanvasView(session_->Picture4, kCanvasBorderPx, this);
  picture4_->setObjectName("Picture4");
  picture4_->move(kCanvasCorner);
}

MainWindow::~MainWindow() = default;

// The four commands in one row along the top, in pixels of the client area.
void MainWindow::addButtons() {
  const struct {
    const char* name;
    QString caption;
    QRect geometry;
    void (MainWindow::*command)();
  } buttons[] = {
      {"Command5", tr("novo"), {24, 8, 41, 17}, &MainWindow::newGreetingCommand},
      {"Command20", tr("poslji voscilo prijatelju"), {72, 8, 145, 17}, &MainWindow::sendCommand},
      {"Command3", tr("shrani na %1").arg(fromUtf8(outputFolderAsKnown())), {224, 8, 113, 17}, &MainWindow::saveCommand},
      {"Command2", tr("izhod"), {344, 8, 41, 17}, &MainWindow::endCommand},
  };
  QFont small = font();
  small.setPixelSize(11);  // the captions fit buttons 17 pixels high
  for (const auto& b : buttons) {
    auto* button = new QPushButton(b.caption, this);
    button->setObjectName(b.name);
    button->setFont(small);
    button->setGeometry(b.geometry);
    connect(button, &QPushButton::clicked, this, b.command);
  }
}

void MainWindow::start() {
  // 1. Show the window.
  showMaximized();

  // 2 to 8. The output folder, the prompt texts, the window's text, the settings, the palettes.
  startUp(*session_);
  repaintCanvases();
}

void MainWindow::repaintCanvases() {
  picture4_->update();
  update(QRect(QPoint(0, 0), QSize(Session::kWindowTextWidthPx, Session::kWindowTextHeightPx)));
}

// The window's own text line, from its top-left corner.
void MainWindow::paintEvent(QPaintEvent* event) {
  const QRect textLine(0, 0, Session::kWindowTextWidthPx, Session::kWindowTextHeightPx);
  const QRect dirty = event->rect() & textLine;
  if (dirty.isEmpty()) return;
  QPainter painter(this);
  painter.drawImage(dirty.topLeft(), imageOf(session_->Form1Text), dirty);
}

// "novo". Pressed while a greeting is being made (its slot then runs inside
// that greeting's event pump), it only asks for a new one: the running
// greeting stops at its next event point, and once it has unwound the loop
// below starts the new one, so that no greeting ever runs inside another.
void MainWindow::newGreetingCommand() {
  if (greetingRunning_) {
    newGreetingWanted_ = true;
    return;
  }
  greetingRunning_ = true;
  do {
    newGreetingWanted_ = false;
    pump_.greetingStarts();
    try {
      newGreeting(*session_);
    } catch (const GreetingAbandoned&) {
      // Stopped where it was: a new greeting or the end follows.
    } catch (const std::exception& e) {
      showMessage_(tr("Voščila ni mogoče narisati: %1.").arg(QString::fromUtf8(e.what())));
    }
  } while (newGreetingWanted_ && !endWanted_);
  greetingRunning_ = false;
  repaintCanvases();
  if (endWanted_) endProgram();
}

// "poslji voscilo prijatelju": on the picture as it is now; silent on success.
void MainWindow::sendCommand() {
  if (const Result sent = sendGreeting(*session_); !sent) showMessage_(notSentSentence(sent));
}

// "shrani na ~/wimgx": on the picture as it is now; silent on success.
void MainWindow::saveCommand() {
  if (const Result saved = savePictureCommand(*session_); !saved)
    showMessage_(notSavedSentence(session_->outputFolder, saved));
}

// "izhod": ends the program at once; during a greeting, as soon as it has unwound.
void MainWindow::endCommand() {
  if (greetingRunning_) {
    endWanted_ = true;
    return;
  }
  endProgram();
}

void MainWindow::endProgram() { close(); }

// Closing the window ends the program like "izhod".
void MainWindow::closeEvent(QCloseEvent* event) {
  if (greetingRunning_) {
    endWanted_ = true;
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace lumora
