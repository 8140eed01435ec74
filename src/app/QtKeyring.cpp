#include "app/QtKeyring.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace lumora {

namespace {

constexpr int kKeyringWaitMs = 5000;  // a keyring that has not answered by then counts as none

// Runs the job to its end, or until the keyring has been silent too long.
bool finishes(QKeychain::Job& job) {
  job.setAutoDelete(false);
  QEventLoop loop;
  bool finished = false;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
    finished = true;
    loop.quit();
  });
  QTimer::singleShot(kKeyringWaitMs, &loop, &QEventLoop::quit);
  job.start();
  if (!finished) loop.exec();
  return finished && job.error() == QKeychain::NoError;
}

}  // namespace

std::optional<std::string> QtKeyring::read(const std::string& account) {
  QKeychain::ReadPasswordJob job(kKeyringService);
  job.setKey(QString::fromStdString(account));
  if (!finishes(job)) return std::nullopt;
  return job.textData().toStdString();
}

bool QtKeyring::write(const std::string& account, const std::string& password) {
  QKeychain::WritePasswordJob job(kKeyringService);
  job.setKey(QString::fromStdString(account));
  job.setTextData(QString::fromStdString(password));
  return finishes(job);
}

}  // namespace lumora
