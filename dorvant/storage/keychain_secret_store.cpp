/*
 * Runs Qt Keychain jobs on a thread of its own and lets the caller wait a limited time for each.
 * The write, read and remove methods supply a function that makes the job; runJob executes it on
 * that thread and gets the error and text back through a promise. A wait that runs out becomes
 * false or Unavailable.
 */
#include "keychain_secret_store.h"

#include <qt5keychain/keychain.h>

#include <chrono>
#include <future>
#include <memory>

namespace {

// The service name under which the client's saved-login passwords are filed.
const QString kService = QStringLiteral("vy-saved-login");

}  // namespace

KeychainSecretStore::KeychainSecretStore(int waitMs) : waitMs_(waitMs), jobOwner_(new QObject) {
  thread_.setObjectName(QStringLiteral("keychain"));
  // Calls posted to this object run on the thread it lives on, which is what puts the jobs there.
  jobOwner_->moveToThread(&thread_);
  QObject::connect(&thread_, &QThread::finished, jobOwner_, &QObject::deleteLater);
  thread_.start();
}

KeychainSecretStore::~KeychainSecretStore() {
  // A QThread must not be destroyed while it runs, so its event loop is ended and waited for.
  thread_.quit();
  thread_.wait();
}

std::optional<KeychainSecretStore::Answer> KeychainSecretStore::runJob(
    const std::function<QKeychain::Job*()>& makeJob) {
  // Shared with the keychain thread: an answer that comes after the wait gave up lands here
  // and is dropped.
  auto promise = std::make_shared<std::promise<Answer>>();
  std::future<Answer> answer = promise->get_future();
  QMetaObject::invokeMethod(
      jobOwner_,
      [makeJob, promise] {
        QKeychain::Job* job = makeJob();
        job->setAutoDelete(true);
        // Without a usable keychain the job now fails instead of storing the secret in plain text.
        job->setInsecureFallback(false);
        // Connected before start() so that the answer cannot be missed. For write and delete jobs
        // the cast gives null and the text stays empty.
        QObject::connect(job, &QKeychain::Job::finished, [promise](QKeychain::Job* done) {
          const auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done);
          promise->set_value({done->error(), read ? read->textData() : QString()});
        });
        job->start();
      },
      Qt::QueuedConnection);
  if (answer.wait_for(std::chrono::milliseconds(waitMs_)) != std::future_status::ready) return std::nullopt;
  return answer.get();
}

bool KeychainSecretStore::write(const QString& key, const QString& secret) {
  const auto answer = runJob([key, secret] {
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(key);
    job->setTextData(secret);
    return job;
  });
  return answer && answer->error == QKeychain::NoError;
}

SecretStore::ReadStatus KeychainSecretStore::read(const QString& key, QString* secret) {
  const auto answer = runJob([key] {
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(key);
    return job;
  });
  if (!answer) return ReadStatus::Unavailable;
  // A missing entry is a definite answer, unlike a locked or failing keychain. `secret` is left
  // untouched unless Found is returned.
  if (answer->error == QKeychain::EntryNotFound) return ReadStatus::NotFound;
  if (answer->error != QKeychain::NoError) return ReadStatus::Unavailable;
  *secret = answer->secret;
  return ReadStatus::Found;
}

bool KeychainSecretStore::remove(const QString& key) {
  const auto answer = runJob([key] {
    auto* job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(key);
    return job;
  });
  // An entry that was not there counts as removed, since the wanted state is reached.
  return answer && (answer->error == QKeychain::NoError || answer->error == QKeychain::EntryNotFound);
}

// The module's door (desktop_secret_store.cpp): the store of the desktop session.
extern "C" __attribute__((visibility("default"))) SecretStore* vy_make_keychain_secret_store() {
  return new KeychainSecretStore;
}
