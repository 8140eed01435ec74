// The mail settings in the window: how to send (the user's own account, the
// desktop's mail program, or the machine's mail system where there is one),
// the account: server, port, security, user name, password, sender; and the
// mail's words: its language and subject.
// Everything but the password goes to the [mail] group of lumora.ini.
#pragma once

#include <QDialog>
#include <string>

#include "mail/MailSettings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace lumora {

class MailSettingsDialog final : public QDialog {
  Q_OBJECT

 public:
  MailSettingsDialog(const MailSettings& settings, QWidget* parent);

  MailSettings settings() const;
  std::string password() const;  // as typed; empty: keep the one known

  void accept() override;  // only settings that can be used

 private slots:
  void presetChosen(int index);
  void updateFields();

 private:
  void addFields(const MailSettings& settings);
  QString problem() const;  // why these settings cannot be used, or empty

  QComboBox* route_;
  QComboBox* preset_;
  QLineEdit* host_;
  QSpinBox* port_;
  QComboBox* security_;
  QLineEdit* user_;
  QLineEdit* password_;
  QLineEdit* senderName_;
  QLineEdit* senderAddress_;
  QLineEdit* caFile_;
  QComboBox* language_;
  QLineEdit* subject_;
  QLabel* note_;
};

// Writes the settings to the file (QSettings, INI format), the password never.
bool saveMailSettings(const MailSettings& settings, const std::string& path);

// The first send's question: set up my account, or use my mail program (or
// the machine's mail system, where there is one). NotChosen: cancelled.
RouteChoice askMailRoute(QWidget* parent);

}  // namespace lumora
