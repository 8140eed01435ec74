// The window in its user's language, on Qt's offscreen platform. CTest starts
// this program once per locale (LANG, LANGUAGE) and names the language the
// window must then speak in LUMORA_TEST_LANGUAGE (sl or en): its buttons, its
// failure sentences, the prompts' words and Qt's own buttons in the dialogs.
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "PaintingThreads.h"
#include "app/CommandLine.h"
#include "app/Language.h"
#include "app/MainWindow.h"
#include "support/FreshSession.h"

using namespace lumora;

namespace {

// What the window shows in each language.
struct Words {
  QStringList captions;  // the new, send, save and end buttons
  QString makeAGreetingFirst;       // a save before any greeting
  QString notSavedBecauseNoFolder;  // %1: the folder
  QString saved;                    // the status line after a save; %1: the file
  QString friendPrompt, ownPrompt, addressPrompt;
  QString nameTooLong;  // the line a name prompt adds, asked again
  QString ok, cancel;  // Qt's standard buttons
  QString mailRouteQuestion, mailSettingsTitle, mailServerLabel;
};

const Words kSlovenian{
    {"novo", "poslji voscilo prijatelju", "shrani na ~/wimgx", "izhod"},
    "Najprej naredite voščilo z gumbom novo.",
    "Slika ni shranjena v %1: mapa ne obstaja.",
    "Slika je shranjena v %1.",
    "VNESI IME PRIJATELJA\nPROGRAM LOČI VELIKE IN MALE ČRKE (Marija ni enako marija)",
    "VNESI TVOJE IME\nPROGRAM LOČI VELIKE IN MALE ČRKE (Marija ni enako marija)",
    "PRIJATELJEV ELEKTRONSKI NASLOV",
    "IME JE PREDOLGO: NAJVEČ 100 ZNAKOV",
    "V redu",
    "Prekliči",
    "Kako naj pošljem voščilo?",
    "Nastavitve pošte",
    "Strežnik za pošiljanje:",
};

const Words kEnglish{
    {"new", "send greeting to a friend", "save to ~/wimgx", "exit"},
    "First make a greeting with the new button.",
    "The picture was not saved in %1: the folder does not exist.",
    "The picture was saved in %1.",
    "ENTER YOUR FRIEND'S NAME\nUPPER AND LOWER CASE ARE DIFFERENT (Marija is not marija)",
    "ENTER YOUR NAME\nUPPER AND LOWER CASE ARE DIFFERENT (Marija is not marija)",
    "YOUR FRIEND'S E-MAIL ADDRESS",
    "THE NAME IS TOO LONG: 100 CHARACTERS AT MOST",
    "OK",
    "Cancel",
    "How shall I send the greeting?",
    "Mail Settings",
    "Outgoing server:",
};

QPushButton* button(MainWindow& w, const char* name) { return w.findChild<QPushButton*>(name); }

// A modal dialog as the user saw it.
struct SeenDialog {
  QString title, label, ok, cancel;
  QString text = {};  // in the field as it opened
};

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase() { test::endPaintingThreads(); }
  void init();
  void cleanup() { home_.reset(); }

  void buttonsAndSentencesInTheUsersLanguage();
  void dialogsInTheUsersLanguage();
  void promptsAreWordedByWhatTheyAsk();
  void commandLineChoosesTheLanguage();
  void helpNamesTheProgram();
  void mailDialogsInTheUsersLanguage();

 private:
  std::unique_ptr<QTemporaryDir> home_;  // HOME of each test
  Language expected_ = Language::Slovenian;
  const Words* words_ = nullptr;
};

// The language comes from the locale, as when the program starts without --lang.
void LanguageTest::initTestCase() {
  QApplication::setQuitOnLastWindowClosed(false);
  const QByteArray expected = qgetenv("LUMORA_TEST_LANGUAGE");
  if (expected.isEmpty()) QSKIP("run by CTest, which sets LANG and LUMORA_TEST_LANGUAGE");
  QVERIFY2(expected == "sl" || expected == "en", expected.constData());
  expected_ = expected == "sl" ? Language::Slovenian : Language::English;
  words_ = expected_ == Language::Slovenian ? &kSlovenian : &kEnglish;
  QVERIFY(loadFonts());
  useLanguage(languageOf(QLocale::system()));
}

void LanguageTest::init() {
  home_ = std::make_unique<QTemporaryDir>();
  QVERIFY(home_->isValid());
  qputenv("HOME", home_->path().toLocal8Bit());
  // Mail goes to the machine's mail system, so that no send asks how to send.
  qputenv("XDG_CONFIG_HOME", home_->filePath(".config").toLocal8Bit());
  QSettings(home_->filePath(".config/lumora/lumora.ini"), QSettings::IniFormat).setValue("mail/route", "sendmail");
}

// The captions change and the buttons stay where they are; a failure reads
// in the same language.
void LanguageTest::buttonsAndSentencesInTheUsersLanguage() {
  QCOMPARE(windowLanguage(), expected_);
  QFile inTheWay(home_->filePath("wimgx"));  // a file where the output folder should be
  QVERIFY(inTheWay.open(QIODevice::WriteOnly));
  inTheWay.close();
  ScriptedPrompts prompts({"Ana", "Bo"});
  QStringList messages;
  MainWindow w(prompts, [&](const QString& text) { messages << text; });
  w.start();

  const char* names[] = {"newButton", "sendButton", "saveButton", "endButton"};
  const QRect geometries[] = {{24, 8, 41, 17}, {72, 8, 145, 17}, {224, 8, 113, 17}, {344, 8, 41, 17}};
  for (int k = 0; k < 4; ++k) {
    QCOMPARE(button(w, names[k])->text(), words_->captions[k]);
    QCOMPARE(button(w, names[k])->geometry(), geometries[k]);
  }
  QCOMPARE(w.windowTitle(), "lumora");

  QTest::mouseClick(button(w, "saveButton"), Qt::LeftButton);  // before any greeting
  QTest::mouseClick(button(w, "newButton"), Qt::LeftButton);
  QTest::mouseClick(button(w, "saveButton"), Qt::LeftButton);
  QCOMPARE(messages, (QStringList{words_->makeAGreetingFirst,
                                  words_->notSavedBecauseNoFolder.arg(home_->filePath("wimgx"))}));
}

// The window's own dialogs: the name prompts with their note (asked again
// for a name too long, with the reason and the name as typed), the address
// prompt with its instruction as the label too, Qt's OK and Cancel.
void LanguageTest::dialogsInTheUsersLanguage() {
  MainWindow w;
  w.start();
  QList<SeenDialog> seen;
  const QString tooLong(101, QChar(u'x'));
  const QStringList answers = {tooLong, "Ana", "Bo"};  // then Cancel on the address
  QTimer answerer;
  answerer.setInterval(10);
  connect(&answerer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {  // a failure: closed
      box->accept();
      return;
    }
    auto* dialog = qobject_cast<QInputDialog*>(modal);
    if (!dialog || !dialog->isVisible()) return;
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    seen.append({dialog->windowTitle(), dialog->labelText(), buttons->button(QDialogButtonBox::Ok)->text(),
                 buttons->button(QDialogButtonBox::Cancel)->text(), dialog->textValue()});
    if (seen.size() <= answers.size()) {
      dialog->findChild<QLineEdit*>()->clear();
      QTest::keyClicks(dialog->findChild<QLineEdit*>(), answers[seen.size() - 1]);
      dialog->accept();
    } else {
      dialog->reject();
    }
  });
  answerer.start();
  QTest::mouseClick(button(w, "newButton"), Qt::LeftButton);
  QTest::mouseClick(button(w, "sendButton"), Qt::LeftButton);
  answerer.stop();

  QCOMPARE(seen.size(), 4);
  QCOMPARE(seen[0].label, words_->friendPrompt);
  QCOMPARE(seen[0].text, "");
  QCOMPARE(seen[1].label, words_->friendPrompt + "\n" + words_->nameTooLong);
  QCOMPARE(seen[1].text, tooLong);
  QCOMPARE(seen[2].label, words_->ownPrompt);
  QCOMPARE(seen[3].title, words_->addressPrompt);
  QCOMPARE(seen[3].label, words_->addressPrompt);
  for (const SeenDialog& dialog : seen) {
    QCOMPARE(dialog.ok, words_->ok);
    QCOMPARE(dialog.cancel, words_->cancel);
  }
  // Cancel on the address: the status line names the picture "poslji" saved.
  QCOMPARE(w.findChild<QLabel*>("status")->text(), words_->saved.arg(QString::fromStdString(w.session().savedPicture)));

  // The picture is the same in every language; its greeting line is in the
  // window's, unless the user chooses another.
  auto headless = test::freshSession();
  headless->choices.language =
      windowLanguage() == Language::English ? GreetingLanguage::English : GreetingLanguage::Slovenian;
  QCOMPARE(w.session().choices.language, headless->choices.language);
  ScriptedPrompts names({"Ana", "Bo"});
  headless->prompts = &names;
  newGreeting(*headless);
  const Canvas& shown = w.session().resultCanvas;
  QVERIFY(std::equal(shown.pixels(), shown.pixels() + shown.widthPx() * shown.heightPx(), headless->resultCanvas.pixels()));
}

// A prompt is worded by what it asks, never found by its text: with the
// program's Slovenian wording changed, the Slovenian window shows the new
// words and the English one still speaks English.
void LanguageTest::promptsAreWordedByWhatTheyAsk() {
  MainWindow w;
  w.start();
  w.session().t3 = "VPIŠI IME PRIJATELJA";
  QString label;
  QTimer answerer;
  answerer.setInterval(10);
  connect(&answerer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    label = dialog->labelText();
    dialog->reject();
  });
  answerer.start();
  QTest::mouseClick(button(w, "newButton"), Qt::LeftButton);
  answerer.stop();

  const QString expected = words_ == &kSlovenian
                               ? "VPIŠI IME PRIJATELJA\nPROGRAM LOČI VELIKE IN MALE ČRKE (Marija ni enako marija)"
                               : words_->friendPrompt;
  QCOMPARE(label, expected);
}

// --lang overrides the locale; a language lumora does not speak is refused.
void LanguageTest::commandLineChoosesTheLanguage() {
  const struct {
    QStringList arguments;
    std::optional<Language> language;
    std::optional<int> exitCode;
  } cases[] = {
      {{"lumora"}, std::nullopt, std::nullopt},
      {{"lumora", "--lang", "sl"}, Language::Slovenian, std::nullopt},
      {{"lumora", "--lang=en"}, Language::English, std::nullopt},
      {{"lumora", "--lang", "de"}, std::nullopt, 2},
      {{"lumora", "--lang"}, std::nullopt, 2},
      {{"lumora", "picture.bmp"}, std::nullopt, 2},
      {{"lumora", "--version"}, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    const WindowCommandLine parsed = parseWindowCommandLine(c.arguments);
    QVERIFY2(parsed.language == c.language, qPrintable(c.arguments.join(' ')));
    QVERIFY2(parsed.exitCode == c.exitCode, qPrintable(c.arguments.join(' ') + ": " + parsed.message));
  }
}

// The help's usage line names the program, however it was started.
void LanguageTest::helpNamesTheProgram() {
  for (const QString started : {"lumora", "/usr/local/bin/lumora", "./build/bin/lumora"}) {
    const WindowCommandLine help = parseWindowCommandLine({started, "--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY2(help.message.startsWith("Usage: lumora [options]\n"), qPrintable(help.message));
    QVERIFY(help.message.contains("--lang <sl|en>"));
    QVERIFY(!help.message.contains("--help-all"));  // offered, it would start the window
    QVERIFY(parseWindowCommandLine({started, "--frend"}).message.contains("\n\nUsage: lumora [options]\n"));
  }
}

QTEST_MAIN(LanguageTest)
// The first send's question and the mail settings, with Qt's Cancel.
void LanguageTest::mailDialogsInTheUsersLanguage() {
  QSettings(home_->filePath(".config/lumora/lumora.ini"), QSettings::IniFormat).remove("mail");
  ScriptedPrompts names({"Ana", "Bo"});
  MainWindow w(names, [](const QString&) {});
  w.start();
  QTest::mouseClick(button(w, "newButton"), Qt::LeftButton);

  QList<SeenDialog> seen;
  QTimer answerer;
  answerer.setInterval(10);
  connect(&answerer, &QTimer::timeout, [&] {
    if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      seen.append({question->windowTitle(), question->text(), {}, question->button(QMessageBox::Cancel)->text()});
      question->reject();
    } else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      auto* form = dialog->findChild<QFormLayout*>();
      auto* serverLabel = qobject_cast<QLabel*>(form->labelForField(dialog->findChild<QWidget*>("host")));
      seen.append({dialog->windowTitle(), serverLabel->text(), {},
                   dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text()});
      dialog->reject();
    }
  });
  answerer.start();
  QTest::mouseClick(button(w, "sendButton"), Qt::LeftButton);
  for (QAction* action : w.findChildren<QAction*>())
    if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Comma)) action->trigger();
  answerer.stop();

  QCOMPARE(seen.size(), 2);
  QCOMPARE(seen[0].label, words_->mailRouteQuestion);
  QCOMPARE(seen[1].title, words_->mailSettingsTitle);
  QCOMPARE(seen[1].label, words_->mailServerLabel);
  for (const SeenDialog& dialog : seen) QCOMPARE(dialog.cancel, words_->cancel);
}

#include "language_test.moc"
