// lumora: the window. It takes no arguments and reads no files; the pictures
// it saves are all that is left when it ends.
#include <QApplication>
#include <QMessageBox>
#include <csignal>

#include "app/MainWindow.h"
#include "compose/Greeting.h"
#include "output/Messages.h"

int main(int argc, char** argv) {
  // A mail system that goes away early gives EPIPE, not the end of the program.
  std::signal(SIGPIPE, SIG_IGN);
  QApplication app(argc, argv);
  QApplication::setApplicationName("lumora");
  // The menu entry's name: desktops take the window's icon from it, on Wayland too.
  QGuiApplication::setDesktopFileName("example.lumora.Lumora");

  if (const lumora::Result fonts = lumora::loadFonts(); !fonts) {
    QMessageBox::critical(nullptr, "lumora", QString::fromStdString(lumora::reasonInSlovenian(fonts)));
    return 1;
  }
  lumora::MainWindow window;
  window.start();
  return app.exec();
}
