// The window Form1: four command buttons along the top, the window's own text
// line with the progress marks, and the result canvas Picture4 below them. The
// window owns the session; each command is one slot that calls the core.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "app/QtEventPump.h"
#include "compose/Greeting.h"
#include "mail/Automation.h"
#include "session/Session.h"

class QLabel;

namespace lumora {

class CanvasView;

class MainWindow final : public QWidget {
  Q_OBJECT

 public:
  // Shows a failure to the user and returns once it has been seen.
  using ShowMessage = std::function<void(const QString&)>;

  // The program's window: Qt dialogs for the prompts, message boxes for failures.
  MainWindow();
  // The same window answering its prompts and showing its messages through
  // the given services, and sending through the given mail program (tests);
  // without one, through the machine's mail system.
  MainWindow(PromptService& prompts, ShowMessage showMessage, Automation* mailProgram = nullptr);
  ~MainWindow() override;

  // Start-up: show the window maximised, then the folder, texts, settings and palettes.
  void start();

  Session& session() { return *session_; }
  bool greetingRunning() const { return greetingRunning_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private slots:
  void newGreetingCommand();  // Command5 "novo"
  void sendCommand();         // Command20 "poslji voscilo prijatelju"
  void saveCommand();         // Command3 "shrani na ~/wimgx"
  void endCommand();          // Command2 "izhod"

 private:
  MainWindow(PromptService* prompts, ShowMessage showMessage, Automation* mailProgram);  // no prompts: the Qt dialogs
  void addButtons();
  void addStatusLine();
  void repaintCanvases();
  void runWaitingCommands();
  void endProgram();

  std::unique_ptr<Session> session_;
  std::unique_ptr<PromptService> ownPrompts_;  // the Qt dialogs, when no other prompts were given
  std::unique_ptr<Automation> ownMailProgram_; // the machine's mail system, when no other was given
  Automation* mailProgram_ = nullptr;          // what the send command drives
  ShowMessage showMessage_;
  QtEventPump pump_;
  CanvasView* picture4_ = nullptr;
  QLabel* status_ = nullptr;  // under the picture: where the picture went, whom the greeting reached

  bool greetingRunning_ = false;              // the "novo" command is on the stack
  std::optional<AnsweredNames> nextNames_;    // "novo" answered during it: the greeting that follows
  bool saveWanted_ = false;                   // "shrani" pressed during it: save once the picture is finished
  bool sendWanted_ = false;                   // "poslji" pressed during it: send once the picture is finished
  bool endWanted_ = false;                    // "izhod" or closing during it: end once it has unwound
};

}  // namespace lumora
