// The greeting line's words in the window: its language (the window's unless
// the user chooses one) and the sender's own text with {friend}, {own} and
// {year}. Both go to the [greeting] group of lumora.ini.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "session/GreetingChoices.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace lumora {

// What the window remembers of the greeting line.
struct GreetingWords {
  std::optional<GreetingLanguage> language;  // none: the window's language
  std::string text;                          // the sender's own line; empty: the language's
};

// The language of the line: the one chosen, or else the window's.
GreetingLanguage lineLanguage(std::optional<GreetingLanguage> chosen);

// From lumora.ini; a text that would be refused, or an unknown language, reads as none.
GreetingWords readGreetingWords();
// False when the file could not be written.
bool rememberGreetingWords(const GreetingWords& words);

class GreetingTextDialog final : public QDialog {
  Q_OBJECT

 public:
  GreetingTextDialog(const GreetingWords& words, QWidget* parent);

  GreetingWords words() const;

  void accept() override;  // only a text that makes a line

 private slots:
  void showLanguageLine();
  void showProblem();

 private:
  QComboBox* language_;
  QLineEdit* text_;
  QLabel* problem_;
};

}  // namespace lumora
