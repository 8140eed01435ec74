// The window's commands in sequences, on Qt's offscreen platform: Cancel at
// each prompt, "shrani" and "poslji" before any greeting and during one, a
// removed output folder, two saves in one second, and a greeting after
// another. Each sequence ends in a state that is checked whole: the picture
// against the same names made headless, the files in the output folder, the
// mails the mail system was handed (a stand-in for sendmail that keeps
// them), the messages shown and the status line.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>
#include <vector>

#include "PaintingThreads.h"
#include "app/MainWindow.h"
#include "commands/MailAutomation.h"
#include "mail/Sendmail.h"
#include "raster/PictureFiles.h"
#include "support/FreshSession.h"
#include "WindowSupport.h"

using namespace lumora;
using namespace lumora::test;

namespace {

// 1 January 2017, 09:30:05: every picture of a sequence is named in that second.
class FixedClock final : public Clock {
 public:
  LocalTime now() const override { return {2017, 1, 1, 9, 30, 5}; }
};

enum Action { Novo, Save, Send, RemoveFolder };

struct Step {
  Action action;
  std::vector<Action> during = {};  // pressed in turn halfway through the greeting this "novo" starts
};

struct Sequence {
  const char* what;
  std::vector<Step> steps;
  ScriptedPrompts::Answers answers;     // for the prompts in the order they come; std::nullopt: Cancel
  std::optional<AnsweredNames> picture;  // whose headless picture resultCanvas shows at the end; none: still empty
  QStringList files = {};                // the output folder at the end, each file holding that picture
  QStringList mailedTo = {};             // the recipient of each mail the mail system took
  QStringList messages = {};             // the messages shown
  QString status = {};                   // the status line at the end; %1 stands for the output folder
  SendDialogAnswerer::Answer sendDialog = SendDialogAnswerer::Send;  // how each send dialog is answered
};

const QString kMakeOneFirst = "Najprej naredite voščilo z gumbom novo.";
const QString kSaved = "Slika je shranjena v %1/GR-20170101093005.bmp.";
const QString kSent = "Voščilo je poslano na ana@example.si.";
const AnsweredNames kAnaBo{"Ana", "Bo"};
const QStringList kOnePicture{"GR-20170101093005.bmp"};

const Sequence kSequences[] = {
    {"Cancel at the friend's name keeps the picture", {{Novo}, {Novo}}, {"Ana", "Bo", std::nullopt}, kAnaBo},
    {"Cancel at the own name keeps the picture", {{Novo}, {Novo}}, {"Ana", "Bo", "Jan", std::nullopt}, kAnaBo},
    {"OK with empty names makes their greeting", {{Novo}}, {"", ""}, AnsweredNames{"", ""}},
    {"Cancel at the address sends nothing; the picture stays saved",
     {{Novo}, {Send}}, {"Ana", "Bo", std::nullopt}, kAnaBo, kOnePicture, {}, {}, kSaved},
    {"Cancel at the message sends nothing; the picture stays saved",
     {{Novo}, {Send}}, {"Ana", "Bo", "ana@example.si", std::nullopt}, kAnaBo, kOnePicture, {}, {}, kSaved},
    {"Cancel in the send dialog sends nothing; the picture stays saved",
     {{Novo}, {Send}}, {"Ana", "Bo", "ana@example.si", "Srečno!"}, kAnaBo, kOnePicture, {}, {}, kSaved,
     SendDialogAnswerer::Cancel},
    {"a send mails the file the save wrote",
     {{Novo}, {Save}, {Send}}, {"Ana", "Bo", "ana@example.si", "Srečno!"}, kAnaBo, kOnePicture, {"ana@example.si"}, {},
     kSent},
    {"save and send during a greeting wait for its finished picture",
     {{Novo, {Save, Send}}}, {"Ana", "Bo", "ana@example.si", "Srečno!"}, kAnaBo, kOnePicture, {"ana@example.si"}, {},
     kSent},
    {"save and send pressed twice during a greeting run once",
     {{Novo, {Save, Send, Save, Send}}}, {"Ana", "Bo", "ana@example.si", "Srečno!"}, kAnaBo, kOnePicture,
     {"ana@example.si"}, {}, kSent},
    {"save and send wait for the greeting that superseded the running one",
     {{Novo, {Save, Novo, Send}}}, {"Ana", "Bo", "Jan", "Eva", "ana@example.si", "Srečno!"}, AnsweredNames{"Jan", "Eva"},
     kOnePicture, {"ana@example.si"}, {}, kSent},
    {"save and send before any greeting write and send nothing",
     {{Save}, {Send}}, {"ana@example.si", "Srečno!"}, std::nullopt, {}, {}, {kMakeOneFirst, kMakeOneFirst}},
    {"a removed output folder is made again",
     {{Novo}, {RemoveFolder}, {Save}}, {"Ana", "Bo"}, kAnaBo, kOnePicture, {}, {}, kSaved},
    {"two saves in one second make two files",
     {{Novo}, {Save}, {Save}}, {"Ana", "Bo"}, kAnaBo, {"GR-20170101093005-2.bmp", "GR-20170101093005.bmp"}, {}, {},
     "Slika je shranjena v %1/GR-20170101093005-2.bmp."},
    {"a greeting after another equals the same greeting made first",
     {{Novo}, {Novo}}, {"Ana", "Bo", "Ana", "Jan"}, AnsweredNames{"Ana", "Jan"}},
};

constexpr long kHalfwayThroughAGreeting = 1000;  // an event point of the first deformation pass

// The bytes a save of the canvas writes.
QByteArray bitmapOf(const Canvas& c, const QString& scratch) {
  if (!savePicture(c.image(), scratch.toStdString())) return {};
  QFile file(scratch);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class CommandTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
  void cleanupTestCase() { test::endPaintingThreads(); }
  void sequences_data();
  void sequences();

 private:
  void press(MainWindow& w, Action action, const QString& folder);
  QStringList recipientsOfMails(const QString& mailbox) const;
};

void CommandTest::sequences_data() {
  QTest::addColumn<int>("row");
  for (int row = 0; row < int(std::size(kSequences)); ++row) QTest::newRow(kSequences[row].what) << row;
}

void CommandTest::press(MainWindow& w, Action action, const QString& folder) {
  switch (action) {
    case Novo: button(w, "newButton")->click(); break;
    case Send: button(w, "sendButton")->click(); break;
    case Save: button(w, "saveButton")->click(); break;
    case RemoveFolder: QVERIFY(QDir(folder).removeRecursively()); break;
  }
}

// The To: address of each message the sendmail stand-in kept.
QStringList CommandTest::recipientsOfMails(const QString& mailbox) const {
  QStringList recipients;
  const QRegularExpression to("^To: *<?([^<>\\s]+)>?\\s*$", QRegularExpression::MultilineOption);
  for (const QString& name : QDir(mailbox).entryList(QDir::Files, QDir::Name)) {
    QFile mail(QDir(mailbox).filePath(name));
    if (mail.open(QIODevice::ReadOnly)) recipients << to.match(QString::fromUtf8(mail.readAll())).captured(1);
  }
  return recipients;
}

void CommandTest::sequences() {
  QFETCH(int, row);
  const Sequence& sequence = kSequences[row];
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  const QString folder = home.filePath("wimgx"), mailbox = home.filePath("mailbox");
  QVERIFY(QDir().mkdir(mailbox));
  const QString sendmail = home.filePath("sendmail");
  QFile script(sendmail);
  QVERIFY(script.open(QIODevice::WriteOnly));
  script.write(QString("#!/bin/sh\ncat > \"$(mktemp '%1/mail.XXXXXX')\"\n").arg(mailbox).toUtf8());
  script.close();
  script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

  ScriptedPrompts prompts(sequence.answers);
  MailProgramStandIn mailSystem(std::make_shared<SendmailRoute>(sendmail.toStdString()));
  QStringList messages;
  MainWindow w(prompts, [&](const QString& text) { messages << text; }, &mailSystem);
  w.start();
  FixedClock clock;
  w.session().clock = &clock;
  SendDialogAnswerer sendDialogs(sequence.sendDialog);

  for (const Step& step : sequence.steps) {
    if (step.during.empty()) {
      press(w, step.action, folder);
      continue;
    }
    PumpWithAction events(
        w.session(), [](long call) { return call == kHalfwayThroughAGreeting; },
        [&] {
          for (Action action : step.during) press(w, action, folder);
        });
    press(w, step.action, folder);
  }
  QVERIFY(!w.greetingRunning());

  // The picture: that of the last names, as made headless, or still none.
  auto reference = freshSession();
  reference->clock = &clock;  // the year the greeting line wishes luck for
  if (sequence.picture)
    greetHeadless(*reference, {sequence.picture->friendName, sequence.picture->ownName});
  QCOMPARE(differingPixels(w.session().resultCanvas, reference->resultCanvas), 0L);

  // The files, hidden ones included, each holding that picture.
  QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  QCOMPARE(files, sequence.files);
  const QByteArray picture = bitmapOf(reference->resultCanvas, home.filePath("reference.bmp"));
  for (const QString& file : files) {
    QFile saved(QDir(folder).filePath(file));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY2(saved.readAll() == picture, qPrintable(file));
  }

  QCOMPARE(recipientsOfMails(mailbox), sequence.mailedTo);
  QCOMPARE(messages, sequence.messages);
  const QString status = sequence.status.contains("%1") ? sequence.status.arg(folder) : sequence.status;
  QCOMPARE(w.findChild<QLabel*>("status")->text(), status);
  QVERIFY(w.isVisible());
}

QTEST_MAIN(CommandTest)
#include "commands_test.moc"
