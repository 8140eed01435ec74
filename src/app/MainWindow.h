// The window Form1: four command buttons along the top, the window's own text
// line with the progress marks, and the result canvas Picture4 below them. The
// window owns the session; each command is one slot that calls the core.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "session/Session.h"
#include "app/QtEventPump.h"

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
  // the given services (tests).
  MainWindow(PromptService& prompts, ShowMessage showMessage);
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
  MainWindow(PromptService* prompts, ShowMessage showMessage);  // no prompts: the Qt dialogs
  void addButtons();
  void repaintCanvases();
  void endProgram();

  std::unique_ptr<Session> session_;
  std::unique_ptr<PromptService> ownPrompts_;  // the Qt dialogs, when no other prompts were given
  ShowMessage showMessage_;
  QtEventPump pump_;
  CanvasView* picture4_ = nullptr;

  bool greetingRunning_ = false;    // the "novo" command is on the stack
  bool newGreetingWanted_ = false;  // "novo" pressed during it: start again once it has unwound
  bool endWanted_ = false;          // "izhod" or closing during it: end once it has unwound
};

}  // namespace lumora
