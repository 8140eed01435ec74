/*
 * Builds the confirmation shown before a greeting is sent: the recipient, the subject, the message
 * in a read-only box and a small copy of the picture, with Send and Cancel. The constructor places
 * the helpers' widgets in a form above the buttons. Send accepts and Cancel rejects, so the caller
 * learns from exec whether to send. Nothing shown can be edited here.
 */
#include "app/SendDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lumora {

namespace {

constexpr int kThumbnailWidthPx = 240;  // about a quarter of the greeting's width
constexpr int kMessageLines = 5;         // shown at once; a longer message scrolls

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

// A line the user typed, shown as it is: never read as rich text.
QLabel* plainLabel(const std::string& text, const char* name, QWidget* parent) {
  auto* label = new QLabel(fromUtf8(text), parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QPlainTextEdit* messageView(const std::string& message, QWidget* parent) {
  auto* view = new QPlainTextEdit(fromUtf8(message), parent);
  view->setObjectName("message");
  view->setReadOnly(true);
  // The height fits exactly kMessageLines lines. For example, a 17-pixel line spacing, a 1-pixel
  // frame and a 4-pixel document margin give 17*5 + 2 + 8 = 95 pixels.
  view->setFixedHeight(view->fontMetrics().lineSpacing() * kMessageLines + 2 * view->frameWidth() +
                       int(2 * view->document()->documentMargin()));
  return view;
}

QLabel* thumbnail(const QImage& picture, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName("picture");
  // The height follows the picture's proportions, so a 960 by 720 picture shows as 240 by 180.
  label->setPixmap(QPixmap::fromImage(picture.scaledToWidth(kThumbnailWidthPx, Qt::SmoothTransformation)));
  return label;
}

}  // namespace

SendDialog::SendDialog(const GreetingMail& mail, const QImage& picture, QWidget* parent) : QDialog(parent) {
  setObjectName("SendDialog");
  setWindowTitle(tr("Pošlji voščilo"));

  auto* form = new QFormLayout;
  form->addRow(tr("Za:"), plainLabel(mail.address, "address", this));
  form->addRow(tr("Zadeva:"), plainLabel(mail.subject, "subject", this));
  form->addRow(tr("Sporočilo:"), messageView(mail.message, this));
  form->addRow(tr("Slika:"), thumbnail(picture, this));

  // Only Cancel is a standard button. Send is added with AcceptRole, so pressing it emits accepted
  // as OK would.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  QPushButton* send = buttons->addButton(tr("Pošlji"), QDialogButtonBox::AcceptRole);
  send->setObjectName("send");
  send->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));  // as OK beside Cancel elsewhere
  // Enter sends the greeting.
  send->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

}  // namespace lumora
