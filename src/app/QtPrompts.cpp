#include "app/QtPrompts.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QScreen>

namespace lumora {

namespace {

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The top-left corner of the screen the dialog opens on.
QPoint screenCorner(const QWidget* parent) {
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->geometry().topLeft() : QPoint();
}

}  // namespace

std::string QtPrompts::inputBox(std::string_view prompt, std::string_view title, int xTwips, int yTwips) {
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(title.empty() ? QStringLiteral("lumora") : fromUtf8(title));
  dialog.setLabelText(fromUtf8(prompt).replace(QLatin1Char('\r'), QLatin1Char('\n')));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextValue(QString());
  dialog.move(screenCorner(parent_) + QPoint(qRound(xTwips / double(kTwipsPerPixel)), qRound(yTwips / double(kTwipsPerPixel))));

  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.textValue().toStdString();
}

}  // namespace lumora
