#include "app/QtPrompts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QScreen>

namespace lumora {

namespace {

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The texts the core asks with (the name prompts, their note, why a name is
// asked again, the mail prompts' titles); they are translated a line at a time.
constexpr const char* kCoreTexts[] = {
    QT_TRANSLATE_NOOP("lumora::QtPrompts", "VNESI IME PRIJATELJA"),
    QT_TRANSLATE_NOOP("lumora::QtPrompts", "VNESI TVOJE IME"),
    QT_TRANSLATE_NOOP("lumora::QtPrompts", "PROGRAM LOČI VELIKE IN MALE ČRKE (Marija ni enako marija)"),
    QT_TRANSLATE_NOOP("lumora::QtPrompts", "IME JE PREDOLGO: NAJVEČ 100 ZNAKOV"),
    QT_TRANSLATE_NOOP("lumora::QtPrompts", "PRIJATELJEV ELEKTRONSKI NASLOV"),
    QT_TRANSLATE_NOOP("lumora::QtPrompts", "SPOROČILO PRIJATELJU"),
};

QString translatedLine(const QString& line) {
  for (const char* text : kCoreTexts)
    if (line == QString::fromUtf8(text)) return QCoreApplication::translate("lumora::QtPrompts", text);
  return line;
}

QString translated(std::string_view text) {
  QStringList lines = fromUtf8(text).split(QLatin1Char('\r'));
  for (QString& line : lines) line = translatedLine(line);
  return lines.join(QLatin1Char('\n'));
}

// The top-left corner of the screen the dialog opens on.
QPoint screenCorner(const QWidget* parent) {
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->geometry().topLeft() : QPoint();
}

}  // namespace

std::optional<std::string> QtPrompts::inputBox(std::string_view prompt, std::string_view title,
                                               std::string_view text, int xTwips, int yTwips) {
  QInputDialog dialog(parent_);
  const QString caption = title.empty() ? QStringLiteral("lumora") : translated(title);
  const QString label = translated(prompt);
  dialog.setWindowTitle(caption);
  dialog.setLabelText(label.trimmed().isEmpty() ? caption : label);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextValue(fromUtf8(text));
  dialog.move(screenCorner(parent_) + QPoint(qRound(xTwips / double(kTwipsPerPixel)), qRound(yTwips / double(kTwipsPerPixel))));

  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}

}  // namespace lumora
