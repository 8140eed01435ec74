// The window's conveniences around its four buttons: shortcuts that press
// them, the picture's context menu (save as, copy, print, a card, the
// pictures folder) and a short help. Nothing here moves what the window places.
#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QVBoxLayout>
#include <QPushButton>
#include <QUrl>
#include <optional>

#include "app/CanvasView.h"
#include "app/Language.h"
#include "app/MainWindow.h"
#include "app/PrintedCard.h"
#include "app/WindowSettings.h"
#include "commands/GreetingNotes.h"
#include "raster/PictureFiles.h"

namespace lumora {

namespace {

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The picture type a file name asks for by its extension, in any case.
std::optional<ImageFormat> pictureFormatOf(const QString& path) {
  const QString extension = QFileInfo(path).suffix().toLower();
  if (extension == QLatin1String("png")) return ImageFormat::Png;
  if (extension == QLatin1String("bmp")) return ImageFormat::Bmp;
  return std::nullopt;
}

QString shortcutText(const QKeySequence& key) { return key.toString(QKeySequence::NativeText); }

constexpr const char* kCardMessageKey = "card/message";  // lumora.ini: whether the last card carried a message
constexpr const char* kPrinterKey = "print/printer";      // lumora.ini: the printer last printed on

// What goes under the picture on a card: the message, or nothing. Offers the
// last mail's message; whether a card carries one is remembered. Nothing
// at all when cancelled.
std::optional<QString> askCardMessage(QWidget* parent, const QString& lastMessage) {
  QSettings remembered(settingsFile(), QSettings::IniFormat);
  QDialog dialog(parent);
  dialog.setObjectName("CardDialog");
  dialog.setWindowTitle(MainWindow::tr("Kartica PDF"));
  auto* withMessage = new QCheckBox(MainWindow::tr("Sporočilo pod sliko"), &dialog);
  withMessage->setObjectName("withMessage");
  withMessage->setChecked(remembered.value(kCardMessageKey, false).toBool());
  auto* message = new QPlainTextEdit(lastMessage, &dialog);
  message->setObjectName("message");
  message->setEnabled(withMessage->isChecked());
  QObject::connect(withMessage, &QCheckBox::toggled, message, &QPlainTextEdit::setEnabled);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(withMessage);
  layout->addWidget(message);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  remembered.setValue(kCardMessageKey, withMessage->isChecked());
  return withMessage->isChecked() ? message->toPlainText() : QString();
}

}  // namespace

// Ctrl+N, Ctrl+E, Ctrl+S and Ctrl+Q press the four buttons, so that a key does
// exactly what a click does, during a greeting too; F1 opens the help.
void MainWindow::addShortcuts() {
  const struct {
    const char* button;
    QKeySequence key;
  } shortcuts[] = {
      {"newButton", QKeySequence(Qt::CTRL | Qt::Key_N)},
      {"sendButton", QKeySequence(Qt::CTRL | Qt::Key_E)},
      {"saveButton", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"endButton", QKeySequence(Qt::CTRL | Qt::Key_Q)},
  };
  for (const auto& s : shortcuts) {
    auto* button = findChild<QPushButton*>(s.button);
    auto* press = new QAction(this);
    press->setShortcut(s.key);
    connect(press, &QAction::triggered, button, &QPushButton::click);
    addAction(press);
    button->setToolTip(QString("%1 (%2)").arg(button->text(), shortcutText(s.key)));
  }

  auto* help = new QAction(tr("Pomoč"), this);
  help->setObjectName("help");
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this, &MainWindow::helpCommand);
  addAction(help);
}

// A right click on the picture: save it as a PNG or a bitmap, copy it (Ctrl+C
// anywhere in the window too), open the folder the pictures are saved in.
void MainWindow::addPictureMenu() {
  auto* saveAs = new QAction(tr("Shrani kot ..."), this);
  saveAs->setObjectName("saveAs");
  connect(saveAs, &QAction::triggered, this, &MainWindow::saveAsCommand);

  auto* copy = new QAction(tr("Kopiraj sliko"), this);
  copy->setObjectName("copy");
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  connect(copy, &QAction::triggered, this, &MainWindow::copyCommand);
  addAction(copy);

  auto* print = new QAction(tr("Natisni ..."), this);
  print->setObjectName("print");
  print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  connect(print, &QAction::triggered, this, &MainWindow::printCommand);
  addAction(print);

  auto* card = new QAction(tr("Shrani kartico PDF ..."), this);
  card->setObjectName("card");
  connect(card, &QAction::triggered, this, &MainWindow::cardCommand);

  auto* openFolder = new QAction(tr("Odpri mapo s slikami"), this);
  openFolder->setObjectName("openFolder");
  connect(openFolder, &QAction::triggered, this, &MainWindow::openFolderCommand);

  resultView_->setContextMenuPolicy(Qt::ActionsContextMenu);
  resultView_->addActions({saveAs, copy, print, card, openFolder});
  pictureActions_ = {saveAs, copy, print, card};
  enablePictureActions();
}

// Save as and copy take the finished picture only: not before the first
// greeting, and not while one is being drawn.
void MainWindow::enablePictureActions() {
  for (QAction* action : pictureActions_) action->setEnabled(session_->pictureFinished && !greetingRunning_);
}

// A file dialog in the pictures folder, the greeting's image name offered.
// The extension picks the type: a PNG carries the greeting's names.
void MainWindow::saveAsCommand() {
  QFileDialog dialog(this, tr("Shrani sliko kot"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  const QString png = tr("Slika PNG (*.png)"), bmp = tr("Slika BMP (*.bmp)");
  dialog.setNameFilters({png, bmp});
  dialog.setDefaultSuffix("png");
  connect(&dialog, &QFileDialog::filterSelected, &dialog,
          [&](const QString& filter) { dialog.setDefaultSuffix(filter == bmp ? "bmp" : "png"); });
  dialog.setDirectory(fromUtf8(session_->outputFolder));
  dialog.selectFile(fromUtf8(session_->imeslike) + ".png");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;

  const QString path = dialog.selectedFiles().constFirst();
  const std::optional<ImageFormat> format = pictureFormatOf(path);
  if (!format) {
    showMessage_(tr("Slika ni shranjena: ime %1 se ne konča s .png ali .bmp.").arg(path));
    return;
  }
  if (const Result saved = saveGreetingPicture(*session_, path.toStdString(), *format); !saved) {
    showMessage_(notSavedSentence(QFileInfo(path).absolutePath().toStdString(), saved));
    return;
  }
  showSaved(path.toStdString());
}

// Qt's print dialog, on the printer last chosen; the picture fills the page
// it chooses, its proportions kept.
void MainWindow::printCommand() {
  if (!session_->pictureFinished || greetingRunning_) return;
  QSettings remembered(settingsFile(), QSettings::IniFormat);
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(fromUtf8(session_->imeslike));
  if (const QString last = remembered.value(kPrinterKey).toString(); !last.isEmpty()) printer.setPrinterName(last);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (!printer.printerName().isEmpty()) remembered.setValue(kPrinterKey, printer.printerName());
  if (!printPicture(printer, imageOf(session_->resultCanvas))) showMessage_(tr("Slike ni bilo mogoče natisniti."));
}

// The card: what goes under the picture, then where the PDF goes.
void MainWindow::cardCommand() {
  if (!session_->pictureFinished || greetingRunning_) return;
  const std::optional<QString> message = askCardMessage(this, fromUtf8(session_->sporo));
  if (!message) return;
  QFileDialog dialog(this, tr("Shrani kartico PDF"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(tr("Kartica PDF (*.pdf)"));
  dialog.setDefaultSuffix("pdf");
  dialog.setDirectory(fromUtf8(session_->outputFolder));
  dialog.selectFile(fromUtf8(session_->imeslike) + ".pdf");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().constFirst();
  if (!writeCardPdf(path, imageOf(session_->resultCanvas), *message)) {
    showMessage_(tr("Kartice ni bilo mogoče zapisati v %1.").arg(path));
    return;
  }
  showSaved(path.toStdString());
}

void MainWindow::copyCommand() {
  QGuiApplication::clipboard()->setImage(imageOf(session_->resultCanvas).copy());
}

// The folder is made again when it has gone, as a save would make it.
void MainWindow::openFolderCommand() {
  makeFolder(session_->outputFolder);
  openFolder(fromUtf8(session_->outputFolder));
}

// In the desktop's file manager.
void MainWindow::openFolder(const QString& folder) {
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
    showMessage_(tr("Mape %1 ni bilo mogoče odpreti.").arg(folder));
}

// The greeting line's words, and another picture of the same names: in the
// picture's menu, the latter with Ctrl+Shift+N too.
void MainWindow::addGreetingActions() {
  auto* words = new QAction(tr("Besedilo voščila ..."), this);
  words->setObjectName("greetingText");
  connect(words, &QAction::triggered, this, &MainWindow::greetingTextCommand);

  auto* another = new QAction(tr("Drugo voščilo"), this);
  another->setObjectName("anotherPicture");
  another->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
  connect(another, &QAction::triggered, this, &MainWindow::anotherPictureCommand);
  addAction(another);

  resultView_->addActions({another, words});
  pictureActions_.append(another);
  enablePictureActions();
}

// The line of the language chosen (else the window's), or the sender's own.
GreetingChoices MainWindow::choicesFor(int variant) const {
  return {lineLanguage(greetingWords_.language), greetingWords_.text, variant};
}

// The words are remembered, and the picture on show gets them at once.
void MainWindow::greetingTextCommand() {
  GreetingTextDialog dialog(greetingWords_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  greetingWords_ = dialog.words();
  if (!rememberGreetingWords(greetingWords_))
    showMessage_(tr("Besedila voščila ni bilo mogoče shraniti v %1.").arg(settingsFile()));
  if (session_->pictureFinished && !greetingRunning_)
    makeGreetings(AnsweredNames{session_->tt, session_->t}, session_->choices.variant);
}

// The next variant of the names on show; after the last, the first but the names' own.
void MainWindow::anotherPictureCommand() {
  if (!session_->pictureFinished || greetingRunning_) return;
  const int next = session_->choices.variant < kMaxVariant ? session_->choices.variant + 1 : 1;
  makeGreetings(AnsweredNames{session_->tt, session_->t}, next);
}

void MainWindow::helpCommand() {
  auto caption = [this](const char* button) { return findChild<QPushButton*>(button)->toolTip(); };
  QMessageBox box(QMessageBox::Information, tr("lumora: pomoč"), {}, QMessageBox::Ok, this);
  QPushButton* words = box.addButton(tr("Besedilo voščila ..."), QMessageBox::ActionRole);
  words->setObjectName("helpGreetingText");
  box.setText(
      tr("lumora naredi novoletno voščilo iz dveh imen.\n\n"
         "%1: vpišite ime prijatelja in svoje ime. Ista imena dajo vedno isto sliko; velike in male črke so "
         "različne.\n"
         "%2: sliko pošlje prijatelju po elektronski pošti.\n"
         "%3: sliko shrani kot bitno sliko BMP.\n"
         "%4: konča program.\n\n"
         "Desni klik na sliko: shrani jo kot PNG ali BMP, kopiraj jo (%5), natisni jo (%8), shrani kartico PDF "
         "(A6, sporočilo pod sliko po želji) ali odpri mapo s slikami.\n"
         "Nastavitve pošte (%6): kako naj program pošilja, vaš poštni račun, jezik in zadeva pošte. Zadeva je "
         "privzeto »voscilo« v slovenski pošti in »New Year greeting« v angleški; v zadevi je {name} ime "
         "prijatelja, {own} vaše ime.\n"
         "Sporočilo prijatelju ima lahko več vrstic.\n\n"
         "Vrstica voščila je v jeziku okna, dokler v oknu Besedilo voščila ne izberete drugega jezika ali "
         "napišete svojega besedila z {friend}, {own} in {year}; lumora-render jo piše slovensko, razen z "
         "--greeting-lang en ali --greeting.\n"
         "Drugo voščilo (%7): druga slika istih imen; »novo« spet začne z njuno prvo sliko.")
          .arg(caption("newButton"), caption("sendButton"), caption("saveButton"), caption("endButton"),
               shortcutText(QKeySequence(Qt::CTRL | Qt::Key_C)), shortcutText(QKeySequence(Qt::CTRL | Qt::Key_Comma)),
               shortcutText(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)), shortcutText(QKeySequence(Qt::CTRL | Qt::Key_P))));
  box.exec();
  if (box.clickedButton() == words) greetingTextCommand();
}

}  // namespace lumora
