// Before a greeting leaves: what will go (the address, the subject, the
// message and a small picture of the greeting), with "Pošlji" and Cancel.
#pragma once

#include <QDialog>
#include <QImage>

#include "commands/SendCommand.h"

namespace lumora {

class SendDialog final : public QDialog {
  Q_OBJECT

 public:
  // Accepted: the mail is to leave; rejected: nothing is sent.
  SendDialog(const GreetingMail& mail, const QImage& picture, QWidget* parent);
};

}  // namespace lumora
