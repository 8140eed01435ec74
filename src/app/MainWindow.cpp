#include "app/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <exception>
#include <utility>

#include "app/Startup.h"
#include "session/Settings.h"
#include "app/CanvasView.h"
#include "app/Language.h"
#include "app/MailSender.h"
#include "app/QtKeyring.h"
#include "app/QtPrompts.h"
#include "app/SendDialog.h"
#include "app/WindowSettings.h"
#include "compose/Greeting.h"
#include "commands/SendCommand.h"
#include "commands/SaveCommand.h"
#include "commands/CommandFailures.h"
#include "commands/MailText.h"

namespace lumora {

namespace {

constexpr QPoint kCanvasCorner{24, 56};  // top-left corner of the stacked canvases
constexpr int kCanvasBorderPx = 2;
// Around the picture's view: a margin left and right, the buttons and the
// window's text line above it, the status line and a margin below it. With
// the picture one to one the window is 948 x 755 pixels inside.
constexpr QSize kAroundPicture{48, 80};
constexpr int kStatusGap = 2, kStatusHeight = 18;  // the status line: under the picture, as wide as it
constexpr int kSendingBarWidth = 80;                 // the busy bar of a running send
constexpr double kSmallestScale = 0.25;  // however small the screen

QColor toQColor(Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The greeting mail's language, the window's unless the settings choose one,
// and its subject: the mail settings' (or the default of the mail's
// language), with the names of the greeting filled in.
Result fillSubject(const Session& s, GreetingMail& mail) {
  const MailSettings settings = readMailSettings(mailSettingsPath());
  const MailLanguage window = windowLanguage() == Language::English ? MailLanguage::English : MailLanguage::Slovenian;
  const MailFields names{s.tt, s.t, nullptr, nullptr};
  mail.language = mailLanguageOf(settings, window);
  return fillMailTemplate(subjectTemplateOf(settings, mail.language), MailPart::Subject, names, mail.subject);
}

}  // namespace

MainWindow::MainWindow()
    : MainWindow(nullptr, [this](const QString& text) { QMessageBox::warning(this, "lumora", text); }, nullptr) {}

MainWindow::MainWindow(PromptService& prompts, ShowMessage showMessage, MailAutomation* mailProgram)
    : MainWindow(&prompts, std::move(showMessage), mailProgram) {}

MainWindow::MainWindow(PromptService* prompts, ShowMessage showMessage, MailAutomation* mailProgram)
    : session_(std::make_unique<Session>()),
      mailProgram_(mailProgram),
      showMessage_(std::move(showMessage)),
      pump_([this] { repaintCanvases(); }, [this] { return nextNames_.has_value() || endWanted_; }) {
  if (!prompts) {
    ownPrompts_ = std::make_unique<QtPrompts>(this);
    prompts = ownPrompts_.get();
  }
  session_->prompts = prompts;
  session_->events = &pump_;

  setObjectName("mainWindow");
  setWindowTitle("lumora");
  QPalette background = palette();
  background.setColor(QPalette::Window, toQColor(kWindowBackground));
  setPalette(background);
  setAutoFillBackground(true);

  addButtons();
  resultView_ = new CanvasView(session_->resultCanvas, kCanvasBorderPx, this);
  resultView_->setObjectName("resultView");
  resultView_->move(kCanvasCorner);
  addStatusLine();
  resize(layoutSize(1.0));
  layOutPicture();
  addShortcuts();
  addPictureMenu();

  keyring_ = std::make_unique<QtKeyring>();
  mailSender_ = new MailSender(
      this, *keyring_, mailProgram_,
      [this](const QString& text) {
        folderLink_->hide();
        status_->setText(text);
      },
      [this](const QString& text) {
        clearStatus();
        showMessage_(text);
      });
  addSendProgress();
  addMailSettingsAction();
  greetingWords_ = readGreetingWords();
  addGreetingActions();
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
      {"newButton", tr("novo"), {24, 8, 41, 17}, &MainWindow::newGreetingCommand},
      {"sendButton", tr("poslji voscilo prijatelju"), {72, 8, 145, 17}, &MainWindow::sendCommand},
      {"saveButton", tr("shrani na %1").arg(fromUtf8(outputFolderAsKnown())), {224, 8, 113, 17}, &MainWindow::saveCommand},
      {"endButton", tr("izhod"), {344, 8, 41, 17}, &MainWindow::endCommand},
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

// What the last save or send did, in one line the user can select and copy;
// after a save, a link beside it opens the folder of the file.
void MainWindow::addStatusLine() {
  status_ = new QLabel(this);
  status_->setObjectName("status");
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  folderLink_ = new QLabel(this);
  folderLink_->setObjectName("openSavedFolder");
  folderLink_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  folderLink_->hide();
  connect(folderLink_, &QLabel::linkActivated, this, [this](const QString& folder) { openFolder(folder); });
}

// While a send runs, the end of the status line says so, with a Cancel that
// stops it; the status line then says how the send ended.
void MainWindow::addSendProgress() {
  sendProgress_ = new QWidget(this);
  sendProgress_->setObjectName("sendProgress");
  auto* text = new QLabel(tr("pošiljam …"), sendProgress_);
  text->setObjectName("sendingText");
  auto* bar = new QProgressBar(sendProgress_);
  bar->setObjectName("sendingBar");
  bar->setRange(0, 0);  // busy: a send has no steps to count
  bar->setTextVisible(false);
  bar->setFixedWidth(kSendingBarWidth);
  auto* cancel = new QPushButton(tr("Prekliči"), sendProgress_);
  cancel->setObjectName("cancelSend");
  cancel->setFont(findChild<QPushButton*>("newButton")->font());
  connect(cancel, &QPushButton::clicked, this, [this, cancel] {
    cancel->setEnabled(false);  // once: the send ends soon
    mailSender_->cancel();
  });
  auto* layout = new QHBoxLayout(sendProgress_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(text);
  layout->addWidget(bar);
  layout->addWidget(cancel);
  sendProgress_->setFixedHeight(kStatusHeight);
  sendProgress_->hide();
  connect(mailSender_, &MailSender::started, this, [this] { showSending(true); });
  connect(mailSender_, &MailSender::finished, this, [this] { showSending(false); });
}

void MainWindow::showSending(bool sending) {
  sendProgress_->findChild<QPushButton*>("cancelSend")->setEnabled(true);
  sendProgress_->setVisible(sending);
  layOutStatusLine();
}

void MainWindow::showSaved(const std::string& file) {
  const QString sentence = savedSentence(file), folder = QFileInfo(fromUtf8(file)).absolutePath();
  status_->setText(sentence);
  folderLink_->setText(QString("<a href=\"%1\">%2</a>").arg(folder.toHtmlEscaped(), tr("Odpri mapo")));
  folderLink_->adjustSize();
  const QRect line = status_->geometry();
  const int after = line.left() + status_->fontMetrics().horizontalAdvance(sentence) + 8;
  folderLink_->move(std::min(after, line.right() - folderLink_->width()), line.top());
  folderLink_->show();
}

void MainWindow::showSent(const std::string& address) {
  status_->setText(sentSentence(address));
  folderLink_->hide();
}

void MainWindow::clearStatus() {
  status_->clear();
  folderLink_->hide();
}

// The mail settings, reachable without a fifth button: a shortcut, and the
// picture's context menu.
void MainWindow::addMailSettingsAction() {
  auto* settings = new QAction(tr("Nastavitve pošte ..."), this);
  settings->setObjectName("mailSettings");
  settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
  settings->setShortcutContext(Qt::WindowShortcut);
  connect(settings, &QAction::triggered, this, &MainWindow::mailSettingsCommand);
  addAction(settings);
  resultView_->setContextMenuPolicy(Qt::ActionsContextMenu);
  resultView_->addAction(settings);
}

// The window's client area that shows the whole layout, the picture at that scale.
QSize MainWindow::layoutSize(double pictureScale) const { return resultView_->sizeAt(pictureScale) + kAroundPicture; }

// The largest scale, up to one to one, at which the whole layout fits the room.
double MainWindow::pictureScaleIn(QSize room) const {
  const QSize border = resultView_->sizeAt(0.0), canvas = resultView_->sizeAt(1.0) - border;
  const QSize forCanvas = room - kAroundPicture - border;
  return std::clamp(std::min(double(forCanvas.width()) / canvas.width(), double(forCanvas.height()) / canvas.height()),
                    kSmallestScale, 1.0);
}

// The picture's view as large as the window has room for, up to one to one,
// and the status line under it.
void MainWindow::layOutPicture() {
  resultView_->setScale(pictureScaleIn(size()));
  layOutStatusLine();
}

// The status line under the picture, its end left to a running send's progress.
void MainWindow::layOutStatusLine() {
  const QRect line(kCanvasCorner.x(), resultView_->geometry().bottom() + 1 + kStatusGap, resultView_->width(),
                   kStatusHeight);
  if (!sendProgress_ || sendProgress_->isHidden()) {
    status_->setGeometry(line);
    return;
  }
  const int progressWidth = std::min(sendProgress_->sizeHint().width(), line.width());
  sendProgress_->setGeometry(line.right() + 1 - progressWidth, line.top(), progressWidth, kStatusHeight);
  status_->setGeometry(line.adjusted(0, 0, -progressWidth - kStatusGap, 0));
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layOutPicture();
}

// The window is never smaller than its whole layout; on a screen whose free
// area is smaller than that, the layout with the picture scaled down to fit.
void MainWindow::fitMinimumToScreen() {
  if (const QScreen* shownOn = screen())
    setMinimumSize(layoutSize(pictureScaleIn((shownOn->availableGeometry() - frameOf(*this)).size())));
}

void MainWindow::start() {
  // Show the window.
  fitMinimumToScreen();
  if (restoreWindowPlace(*this)) {
    show();
    keepInsideScreen(*this);  // again, now that the frame is known
  } else {
    showMaximized();
  }
  fitMinimumToScreen();
  connect(windowHandle(), &QWindow::screenChanged, this, &MainWindow::fitMinimumToScreen);

  // The rest of start-up: the output folder, the prompt texts, the window's text, the settings, the palettes.
  startUp(*session_);
  repaintCanvases();
}

void MainWindow::repaintCanvases() {
  // A greeting writes the result canvas from its second deformation pass on:
  // the frames before leave it as it is.
  if (!greetingRunning_ || session_->cikel == 2) resultView_->update();
  // The window's text line: only the rows a mark or a message changed (the
  // buttons above the marks stay as they are).
  if (const ChangedRows::Rows rows = textRowsChanged_.since(session_->windowText); rows.first <= rows.last)
    update(QRect(0, rows.first, Session::kWindowTextWidthPx, rows.last - rows.first + 1));
}

// The window's own text line, from its top-left corner.
void MainWindow::paintEvent(QPaintEvent* event) {
  const QRect textLine(0, 0, Session::kWindowTextWidthPx, Session::kWindowTextHeightPx);
  const QRect dirty = event->rect() & textLine;
  if (dirty.isEmpty()) return;
  QPainter painter(this);
  painter.drawImage(dirty.topLeft(), imageOf(session_->windowText), dirty);
}

// "novo". The names come first: Cancel ends the command and leaves the
// picture, the names and the session as they were, a running greeting
// included. Answered while a greeting is being made (the slot then runs
// inside that greeting's event pump), the running greeting stops at its
// next event point, and once it has unwound the loop below starts the new
// one, so that no greeting ever runs inside another.
void MainWindow::newGreetingCommand() {
  std::optional<AnsweredNames> names = askNames(*session_);
  if (!names) return;
  if (greetingRunning_) {
    nextNames_ = std::move(names);
    return;
  }
  makeGreetings(std::move(names), 0);
}

// The greeting of the names, as the given variant, then those of the names
// answered meanwhile, each its names' own picture.
void MainWindow::makeGreetings(std::optional<AnsweredNames> names, int variant) {
  greetingRunning_ = true;
  clearStatus();
  enablePictureActions();
  while (names && !endWanted_) {
    pump_.greetingStarts();
    session_->choices = choicesFor(std::exchange(variant, 0));
    try {
      if (const Result made = newGreeting(*session_, *names); !made)
        showMessage_(tr("Voščila ni mogoče narisati: %1.").arg(failureReason(made)));
    } catch (const GreetingAbandoned&) {
      // Stopped where it was: a new greeting or the end follows.
    } catch (const std::exception& e) {
      showMessage_(tr("Voščila ni mogoče narisati: %1.").arg(QString::fromUtf8(e.what())));
    }
    names = std::exchange(nextNames_, std::nullopt);
  }
  greetingRunning_ = false;
  enablePictureActions();
  repaintCanvases();
  if (endWanted_) {
    endProgram();
    return;
  }
  runWaitingCommands();
}

// "shrani" and "poslji" pressed during the greeting, each once, on its
// finished picture.
void MainWindow::runWaitingCommands() {
  if (std::exchange(saveWanted_, false)) saveCommand();
  if (std::exchange(sendWanted_, false)) sendCommand();
}

// "poslji voscilo prijatelju": during a greeting, once it is finished. The
// mail shows what will go before it leaves, on a thread of its own, so the
// window stays responsive; one send at a time, so nothing goes twice. The
// status line names the address the greeting went to.
void MainWindow::sendCommand() {
  if (greetingRunning_) {
    sendWanted_ = true;
    return;
  }
  if (mailSender_->busy()) {
    folderLink_->hide();
    status_->setText(tr("Eno voščilo se že pošilja: počakajte, da odide, ali ga prekličite."));
    return;
  }
  if (!mailSender_->ensureRoute()) return;
  GreetingMail mail;
  Result prepared = prepareGreetingMail(*session_, mail);
  if (prepared) prepared = fillSubject(*session_, mail);
  if (prepared && !sendConfirmed(mail)) prepared = failed(CommandFailure::Cancelled);
  if (prepared.failure == CommandFailure::Cancelled) {
    showSaved(session_->savedPicture);  // saved, though not sent
  } else if (!prepared) {
    clearStatus();
    showMessage_(notSentSentence(prepared));
  } else {
    mailSender_->send(mail);
  }
}

// The send dialog: the address, the subject, the message and the picture.
bool MainWindow::sendConfirmed(const GreetingMail& mail) {
  SendDialog dialog(mail, imageOf(session_->resultCanvas), this);
  return dialog.exec() == QDialog::Accepted;
}

void MainWindow::mailSettingsCommand() { mailSender_->editSettings(); }

// "shrani na ~/wimgx": during a greeting, once it is finished. The status
// line names the file written.
void MainWindow::saveCommand() {
  if (greetingRunning_) {
    saveWanted_ = true;
    return;
  }
  if (const Result saved = savePictureCommand(*session_); !saved) {
    clearStatus();
    showMessage_(notSavedSentence(session_->outputFolder, saved));
    return;
  }
  showSaved(session_->savedPicture);
}

// "izhod": ends the program at once; during a greeting, as soon as it has unwound.
void MainWindow::endCommand() {
  if (greetingRunning_) {
    endWanted_ = true;
    return;
  }
  endProgram();
}

void MainWindow::endProgram() {
  mailSender_->cancel();  // a send under way stops at once
  close();
}

// Closing the window ends the program like "izhod".
void MainWindow::closeEvent(QCloseEvent* event) {
  if (greetingRunning_) {
    endWanted_ = true;
    event->ignore();
    return;
  }
  rememberWindowPlace(*this);
  mailSender_->cancel();
  event->accept();
}

}  // namespace lumora
