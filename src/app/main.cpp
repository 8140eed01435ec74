// lumora: the window. Its only option is the language; besides the pictures
// it saves it keeps only its settings (lumora.ini: the window's place).
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <csignal>
#include <cstdio>

#include "app/CommandLine.h"
#include "app/Language.h"
#include "app/MainWindow.h"
#include "compose/Greeting.h"
#include "commands/GreetingNotes.h"

namespace {

int endWith(const lumora::WindowCommandLine& options) {
  if (*options.exitCode == 0) std::fputs(qPrintable(options.message), stdout);
  else std::fprintf(stderr, "lumora: %s\n", qPrintable(options.message));
  return *options.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lumora;
  // A mail system that goes away early gives EPIPE, not the end of the program.
  std::signal(SIGPIPE, SIG_IGN);

  // --help and --version answer without a display. Other words are judged
  // once the application has taken out the options that are Qt's own.
  if (const WindowCommandLine early = parseWindowCommandLine(QStringList(argv, argv + argc)); early.exitCode == 0)
    return endWith(early);
  QApplication app(argc, argv);
  QApplication::setApplicationName("lumora");
  QApplication::setApplicationVersion(programVersion());
  // The menu entry's name: desktops take the window's icon from it, on Wayland
  // too. Under X11 the window carries the icon itself, from the icon theme.
  QGuiApplication::setDesktopFileName("example.lumora.Lumora");
  QApplication::setWindowIcon(QIcon::fromTheme("example.lumora.Lumora", QIcon(":/icons/example.lumora.Lumora.png")));
  const WindowCommandLine options = parseWindowCommandLine(QApplication::arguments());
  if (options.exitCode) return endWith(options);
  useLanguage(options.language.value_or(languageOf(QLocale::system())));

  if (const Result fonts = loadFonts(); !fonts) {
    QMessageBox::critical(nullptr, "lumora", failureReason(fonts));
    return 1;
  }
  MainWindow window;
  window.start();
  return app.exec();
}
