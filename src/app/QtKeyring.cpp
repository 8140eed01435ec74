#include "app/QtKeyring.h"

#include <QEventLoop>
#include <functional>
#include <qt6keychain/keychain.h>

namespace lumora {

namespace {

// Runs the job to its end in an event loop of its own, so that the window
// goes on painting and answering while the keyring asks its user to choose
// or type the keyring's password, however long that takes: a keyring has no
// time limit here (its calls have D-Bus's own). `take` reads what the job
// found. The job deletes itself once it has finished, and nothing of this
// call outlives the loop: should the loop end first (the program is
// quitting), a late answer still finds its job.
bool finishes(QKeychain::Job* job, const std::function<void(const QKeychain::Job&)>& take = {}) {
  job->setAutoDelete(true);
  QEventLoop loop;
  bool finished = false, succeeded = false;
  QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
    finished = true;
    succeeded = done->error() == QKeychain::NoError;
    if (succeeded && take) take(*done);
    loop.quit();
  });
  job->start();
  if (!finished) loop.exec();
  return succeeded;
}

}  // namespace

std::optional<std::string> QtKeyring::read(const std::string& account) {
  auto* job = new QKeychain::ReadPasswordJob(kKeyringService);
  job->setKey(QString::fromStdString(account));
  std::string password;
  const bool found = finishes(job, [&](const QKeychain::Job& done) {
    password = static_cast<const QKeychain::ReadPasswordJob&>(done).textData().toStdString();
  });
  if (!found) return std::nullopt;
  return password;
}

bool QtKeyring::write(const std::string& account, const std::string& password) {
  auto* job = new QKeychain::WritePasswordJob(kKeyringService);
  job->setKey(QString::fromStdString(account));
  job->setTextData(QString::fromStdString(password));
  return finishes(job);
}

}  // namespace lumora
