#include "app/QtPrompts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QScreen>

#include "app/Language.h"

namespace lumora {

namespace {

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The prompts' words in the window's language, by what each asks: their
// source texts are the program's Slovenian ones, but a prompt is never found
// by its text, so that a change to the program's wording cannot leave the
// English window Slovenian.
const char* const kFriendName = QT_TRANSLATE_NOOP("lumora::QtPrompts", "VNESI IME PRIJATELJA");
const char* const kOwnName = QT_TRANSLATE_NOOP("lumora::QtPrompts", "VNESI TVOJE IME");
const char* const kCaseNote =
    QT_TRANSLATE_NOOP("lumora::QtPrompts", "PROGRAM LOČI VELIKE IN MALE ČRKE (Marija ni enako marija)");
const char* const kNameTooLong = QT_TRANSLATE_NOOP("lumora::QtPrompts", "IME JE PREDOLGO: NAJVEČ 100 ZNAKOV");
const char* const kFriendAddress = QT_TRANSLATE_NOOP("lumora::QtPrompts", "PRIJATELJEV ELEKTRONSKI NASLOV");
const char* const kMessage = QT_TRANSLATE_NOOP("lumora::QtPrompts", "SPOROČILO PRIJATELJU");

QString inWindowLanguage(const char* text) { return QCoreApplication::translate("lumora::QtPrompts", text); }

// The label and the title of a prompt. In Slovenian they are the program's
// own words, line breaks and all; in English they are worded by what the
// prompt asks.
struct PromptWords {
  QString label, title;
};

PromptWords slovenianWords(const Prompt& prompt) {
  return {fromUtf8(prompt.question).replace(QLatin1Char('\r'), QLatin1Char('\n')), fromUtf8(prompt.title)};
}

PromptWords englishWords(const Prompt& prompt) {
  QStringList lines;
  switch (prompt.id) {
    case PromptId::FriendName: lines = {inWindowLanguage(kFriendName), inWindowLanguage(kCaseNote)}; break;
    case PromptId::OwnName: lines = {inWindowLanguage(kOwnName), inWindowLanguage(kCaseNote)}; break;
    case PromptId::FriendAddress: return {QStringLiteral(" "), inWindowLanguage(kFriendAddress)};
    case PromptId::Message: return {QStringLiteral(" "), inWindowLanguage(kMessage)};
  }
  if (prompt.nameTooLong) lines << inWindowLanguage(kNameTooLong);
  return {lines.join(QLatin1Char('\n')), {}};
}

// The top-left corner of the screen the dialog opens on.
QPoint screenCorner(const QWidget* parent) {
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->geometry().topLeft() : QPoint();
}

}  // namespace

std::optional<std::string> QtPrompts::inputBox(const Prompt& prompt, std::string_view text, int xTwips, int yTwips) {
  QInputDialog dialog(parent_);
  const PromptWords words = windowLanguage() == Language::Slovenian ? slovenianWords(prompt) : englishWords(prompt);
  const QString caption = words.title.isEmpty() ? QStringLiteral("lumora") : words.title;
  const QString& label = words.label;
  dialog.setWindowTitle(caption);
  dialog.setLabelText(label.trimmed().isEmpty() ? caption : label);
  dialog.setInputMode(QInputDialog::TextInput);
  // A message may run to several lines: Enter starts a new one, OK ends it.
  if (prompt.id == PromptId::Message) dialog.setOption(QInputDialog::UsePlainTextEditForTextInput);
  dialog.setTextValue(fromUtf8(text));
  dialog.move(screenCorner(parent_) + QPoint(qRound(xTwips / double(kTwipsPerPixel)), qRound(yTwips / double(kTwipsPerPixel))));

  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}

}  // namespace lumora
