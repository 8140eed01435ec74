/*
 * Tracks the window's language in one file-wide value and switches Qt translators to match it.
 * useLanguage removes each translator it installed before, records the language and loads the
 * catalogues for it; windowLanguage and the sentence functions read that value, so they follow the
 * last call. languageOf and languageNamed only map a locale or a --lang name to a language.
 */
#include "app/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

#include "commands/Messages.h"

namespace lumora {

namespace {

Language current = Language::Slovenian;

// The translators installed by useLanguage, so that the next one can take them out.
std::vector<std::unique_ptr<QTranslator>>& installedTranslators() {
  // Owned here because installTranslator keeps only a pointer; useLanguage removes them from the
  // application before clearing this list destroys them.
  static std::vector<std::unique_ptr<QTranslator>> translators;
  return translators;
}

void installTranslation(const QString& name, const QString& folder, const char* remedy) {
  auto translator = std::make_unique<QTranslator>();
  // On a failed load the translator is dropped unused, so those words keep their source text.
  if (!translator->load(name, folder)) {
    qWarning("lumora: the translation %s is not in %s (%s); its words stay as they are", qPrintable(name),
             qPrintable(folder), remedy);
    return;
  }
  QCoreApplication::installTranslator(translator.get());
  installedTranslators().push_back(std::move(translator));
}

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

Language languageOf(const QLocale& locale) {
  // uiLanguages comes in the user's order of preference: a list of German, then English, then
  // Slovenian gives English.
  for (const QString& tag : locale.uiLanguages()) {
    const QLocale::Language language = QLocale(tag).language();
    if (language == QLocale::Slovenian) return Language::Slovenian;
    if (language == QLocale::English) return Language::English;
  }
  return Language::English;
}

std::optional<Language> languageNamed(const QString& name) {
  if (name == QLatin1String("sl")) return Language::Slovenian;
  if (name == QLatin1String("en")) return Language::English;
  return std::nullopt;
}

void useLanguage(Language language) {
  // Taken out first, so switching from Slovenian to English leaves no Slovenian Qt catalogue
  // behind.
  for (const auto& translator : installedTranslators()) QCoreApplication::removeTranslator(translator.get());
  installedTranslators().clear();
  current = language;

  // The window's source texts are Slovenian; Qt's own are English. Qt's
  // Slovenian catalogue lacks the standard buttons: lumora brings those.
  if (language == Language::English) {
    installTranslation("lumora_en", translationsFolder(), "lumora is not installed completely");
  } else {
    installTranslation("qt_sl", QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                       "install the package qt6-translations-l10n");
    installTranslation("qt_buttons_sl", translationsFolder(), "lumora is not installed completely");
  }
}

Language windowLanguage() { return current; }

QString translationsFolder() {
  // The relative part is appended to the executable's folder and cleanPath folds it into one path,
  // so the result does not depend on the working folder.
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/" LUMORA_TRANSLATIONS_FROM_BIN);
}

QString failureReason(const Result& failure) {
  return fromUtf8(current == Language::English ? reasonInEnglish(failure) : reasonInSlovenian(failure));
}

QString notSavedSentence(const std::string& folder, const Result& failure) {
  return fromUtf8(current == Language::English ? notSavedInEnglish(folder, failure)
                                               : notSavedInSlovenian(folder, failure));
}

QString preparedSentence() { return fromUtf8(current == Language::English ? preparedInEnglish() : preparedInSlovenian()); }

QString notSentSentence(const Result& failure) {
  return fromUtf8(current == Language::English ? notSentInEnglish(failure) : notSentInSlovenian(failure));
}

QString savedSentence(const std::string& file) {
  return fromUtf8(current == Language::English ? savedInEnglish(file) : savedInSlovenian(file));
}

QString sentSentence(const std::string& address) {
  return fromUtf8(current == Language::English ? sentInEnglish(address) : sentInSlovenian(address));
}

}  // namespace lumora
