// The window's language: Slovenian, the program's own, or English for every
// other user. The window's words are Qt Linguist translations whose source
// texts are the Slovenian ones; the sentences of a failure come from the commands'
// messages in the same language.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>
#include <string>

#include "platform/Result.h"

namespace lumora {

enum class Language { Slovenian, English };

// The first of the locale's languages that the window speaks, in the user's
// order of preference (LANGUAGE, then LC_MESSAGES or LANG); English when none.
Language languageOf(const QLocale& locale);

// "sl" or "en", as --lang takes them; nothing for any other name.
std::optional<Language> languageNamed(const QString& name);

// Puts the window's words and those of Qt's own dialogs into the language, for
// every window made after it. A translation that cannot be found is reported
// on standard error and its words stay in the source language.
void useLanguage(Language language);

// The language of the last useLanguage (Slovenian before any).
Language windowLanguage();

// Where the window's translations are: share/lumora/translations beside the
// program's bin folder, in the build tree as when installed.
QString translationsFolder();

// The failure sentences in the window's language.
QString failureReason(const Result& failure);
QString notSavedSentence(const std::string& folder, const Result& failure);
QString notSentSentence(const Result& failure);

// What a save or a send did, for the status line.
QString savedSentence(const std::string& file);
QString sentSentence(const std::string& address);
QString preparedSentence();  // the desktop's mail program has the greeting

}  // namespace lumora
