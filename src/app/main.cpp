// lumora: the window. It takes no arguments and reads no files; the pictures
// it saves are all that is left when it ends.
#include <QApplication>

#include "app/MainWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("lumora");
  lumora::MainWindow window;
  window.start();
  return app.exec();
}
