// The main window: four command buttons along the top, the window's own text
// line with the progress marks, and the result canvas resultCanvas below them. The
// window owns the session; each command is one slot that calls the core.
// Shortcuts reach the four buttons, and the picture has a context menu of its
// own (MainWindowActions.cpp).
#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "app/CanvasView.h"
#include "app/GreetingTextDialog.h"
#include "app/QtEventPump.h"
#include "compose/Greeting.h"
#include "commands/MailAutomation.h"
#include "session/Session.h"

class QLabel;

class QAction;

namespace lumora {

class MailSender;
class PasswordStore;

class MainWindow final : public QWidget {
  Q_OBJECT

 public:
  // Shows a failure to the user and returns once it has been seen.
  using ShowMessage = std::function<void(const QString&)>;

  // The program's window: Qt dialogs for the prompts, message boxes for failures.
  MainWindow();
  // The same window answering its prompts and showing its messages through
  // the given services, and sending through the given mail program at once
  // (tests); without one, by the route of the mail settings.
  MainWindow(PromptService& prompts, ShowMessage showMessage, MailAutomation* mailProgram = nullptr);
  ~MainWindow() override;

  // Start-up: show the window where the user left it (maximised the first
  // time), then the folder, texts, settings and palettes.
  void start();

  Session& session() { return *session_; }
  MailSender& mailSender() { return *mailSender_; }
  bool greetingRunning() const { return greetingRunning_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private slots:
  void newGreetingCommand();  // "novo"
  void sendCommand();         // "poslji voscilo prijatelju"
  void saveCommand();         // "shrani na ~/wimgx"
  void endCommand();          // "izhod"
  void saveAsCommand();       // the picture's menu: a PNG or a bitmap where the user chooses
  void copyCommand();         // Ctrl+C and the picture's menu: the picture to the clipboard
  void openFolderCommand();   // the picture's menu: the pictures folder in the file manager
  void printCommand();        // Ctrl+P and the picture's menu: the picture through the print dialog
  void cardCommand();         // the picture's menu: an A6 card as a PDF, the message under the picture on request
  void helpCommand();         // F1: a short help
  void mailSettingsCommand(); // the mail settings dialog (shortcut, the picture's context menu)
  void greetingTextCommand(); // the picture's menu and the help: the greeting line's language and words
  void anotherPictureCommand(); // Ctrl+Shift+N and the picture's menu: the next variant of the same names

 private:
  MainWindow(PromptService* prompts, ShowMessage showMessage, MailAutomation* mailProgram);  // no prompts: the Qt dialogs
  QSize layoutSize(double pictureScale) const;
  double pictureScaleIn(QSize room) const;
  void layOutPicture();
  void fitMinimumToScreen();
  void addButtons();
  void addStatusLine();
  void addSendProgress();
  void layOutStatusLine();
  void showSending(bool sending);
  bool sendConfirmed(const GreetingMail& mail);
  void addShortcuts();
  void addPictureMenu();
  void enablePictureActions();
  void showSaved(const std::string& file);
  void showSent(const std::string& address);
  void clearStatus();
  void openFolder(const QString& folder);
  void addMailSettingsAction();
  void addGreetingActions();
  void makeGreetings(std::optional<AnsweredNames> names, int variant);
  GreetingChoices choicesFor(int variant) const;
  void repaintCanvases();
  void runWaitingCommands();
  void endProgram();

  std::unique_ptr<Session> session_;
  std::unique_ptr<PromptService> ownPrompts_;  // the Qt dialogs, when no other prompts were given
  MailAutomation* mailProgram_ = nullptr;      // given by tests: sends go to it at once; none: the mail settings' route
  ShowMessage showMessage_;
  QtEventPump pump_;
  CanvasView* resultView_ = nullptr;
  ChangedRows textRowsChanged_;  // of the window's text line, since it was last painted
  QLabel* status_ = nullptr;  // under the picture: where the picture went, whom the greeting reached
  QLabel* folderLink_ = nullptr;    // beside it after a save: opens the file's folder
  QWidget* sendProgress_ = nullptr; // at the status line's end while a send runs: "pošiljam …" and its Cancel
  QList<QAction*> pictureActions_;  // save as, copy, print, the card, another picture: only for a finished picture
  GreetingWords greetingWords_;     // the line's language and the sender's text, as lumora.ini keeps them
  std::unique_ptr<PasswordStore> keyring_;
  MailSender* mailSender_ = nullptr;  // a child of the window

  bool greetingRunning_ = false;              // the "novo" command is on the stack
  std::optional<AnsweredNames> nextNames_;    // "novo" answered during it: the greeting that follows
  bool saveWanted_ = false;                   // "shrani" pressed during it: save once the picture is finished
  bool sendWanted_ = false;                   // "poslji" pressed during it: send once the picture is finished
  bool endWanted_ = false;                    // "izhod" or closing during it: end once it has unwound
};

}  // namespace lumora
