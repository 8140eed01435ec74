/*
 * Keeps the greeting line's language and own text in lumora.ini and lets the user edit both.
 * readGreetingWords loads the stored pair, the dialog starts from it and returns the edited pair
 * through words(), and rememberGreetingWords writes it back. While the dialog is open, the
 * language combo refreshes the empty field's placeholder, and each keystroke rechecks the text, so
 * the problem label and accept() judge it alike.
 */
#include "app/GreetingTextDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "app/Language.h"
#include "app/WindowSettings.h"
#include "compose/GreetingWords.h"

namespace lumora {

namespace {

// Absent, not empty, when no language is chosen: rememberGreetingWords removes it.
constexpr char kLanguageKey[] = "greeting/language";  // sl, en, or none: the window's
constexpr char kTextKey[] = "greeting/text";

// The size is passed explicitly because a string_view need not end in a null character.
QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

GreetingLanguage lineLanguage(std::optional<GreetingLanguage> chosen) {
  if (chosen) return *chosen;
  // Any window language other than English gives the Slovenian line.
  return windowLanguage() == Language::English ? GreetingLanguage::English : GreetingLanguage::Slovenian;
}

GreetingWords readGreetingWords() {
  const QSettings settings(settingsFile(), QSettings::IniFormat);
  GreetingWords words;
  words.language = greetingLanguageNamed(settings.value(kLanguageKey).toString().toStdString());
  const std::string text = settings.value(kTextKey).toString().toStdString();
  // A stored text that fails the check is dropped, leaving the empty text, as if none had been
  // saved.
  if (checkGreetingText(text)) words.text = text;
  return words;
}

bool rememberGreetingWords(const GreetingWords& words) {
  QSettings settings(settingsFile(), QSettings::IniFormat);
  if (words.language)
    settings.setValue(kLanguageKey, languageCode(*words.language));
  else
    settings.remove(kLanguageKey);
  settings.setValue(kTextKey, QString::fromStdString(words.text));
  // sync writes at once, so status() reports this write's outcome.
  settings.sync();
  return settings.status() == QSettings::NoError;
}

GreetingTextDialog::GreetingTextDialog(const GreetingWords& words, QWidget* parent) : QDialog(parent) {
  setObjectName("GreetingTextDialog");
  setWindowTitle(tr("Besedilo voščila"));
  auto* form = new QFormLayout(this);

  language_ = new QComboBox;
  language_->setObjectName("language");
  language_->addItem(tr("jezik okna"), QString());
  language_->addItem(tr("slovensko"), "sl");
  language_->addItem(tr("angleško"), "en");
  // findData finds the item whose data is the stored code; with no language chosen, the first item
  // is shown.
  language_->setCurrentIndex(words.language ? language_->findData(languageCode(*words.language)) : 0);
  form->addRow(tr("Jezik vrstice:"), language_);

  text_ = new QLineEdit(QString::fromStdString(words.text));
  text_->setObjectName("text");
  text_->setMinimumWidth(520);
  form->addRow(tr("Lastno besedilo:"), text_);
  // Connected only after text_ exists, because showLanguageLine reads both widgets through
  // words(); the direct call then sets the placeholder for the starting choice.
  connect(language_, &QComboBox::currentIndexChanged, this, &GreetingTextDialog::showLanguageLine);
  showLanguageLine();

  auto* note = new QLabel(tr("{friend} je ime prijatelja, {own} vaše ime, {year} novo leto. Prazno polje: vrstica "
                             "izbranega jezika. Podpis sledi besedilu; predolga vrstica se pomanjša, da je vsa na "
                             "sliki. Največ %1 znakov.")
                              .arg(kMaxGreetingTextLength));
  note->setWordWrap(true);
  form->addRow(note);

  problem_ = new QLabel;
  problem_->setObjectName("problem");
  problem_->setWordWrap(true);
  form->addRow(problem_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
  connect(text_, &QLineEdit::textChanged, this, &GreetingTextDialog::showProblem);
  showProblem();
}

GreetingWords GreetingTextDialog::words() const {
  // The combo's data is the code that lumora.ini stores, so the same lookup as in
  // readGreetingWords turns it back into a language.
  return {greetingLanguageNamed(language_->currentData().toString().toStdString()), text_->text().toStdString()};
}

// The empty field shows the line of the language chosen.
void GreetingTextDialog::showLanguageLine() {
  text_->setPlaceholderText(fromUtf8(languageTemplate(lineLanguage(words().language))));
}

// Why the text makes no line, as it is typed; OK waits for a good one.
void GreetingTextDialog::showProblem() {
  const Result checked = checkGreetingText(text_->text().toStdString());
  problem_->setText(checked ? QString() : failureReason(checked));
}

void GreetingTextDialog::accept() {
  // Catches OK and Enter alike: a failing text keeps the dialog open, its reason already shown by
  // showProblem.
  if (!checkGreetingText(text_->text().toStdString())) return;
  QDialog::accept();
}

}  // namespace lumora
