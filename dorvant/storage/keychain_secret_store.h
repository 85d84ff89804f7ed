// The secret store of the desktop session (the Secret Service, or KWallet) reached through
// Qt Keychain, never with its insecure plain-file fallback. The keychain's jobs need an
// event loop, so they run on a private thread of this object; the calling thread waits for
// each answer at most `waitMs` and then treats the store as unavailable. Any thread.
#pragma once

#include <QThread>

#include <functional>
#include <optional>

#include "secret_store.h"

namespace QKeychain {
class Job;
}

class KeychainSecretStore : public SecretStore {
 public:
  explicit KeychainSecretStore(int waitMs = 5000);
  ~KeychainSecretStore() override;

  bool write(const QString& key, const QString& secret) override;
  ReadStatus read(const QString& key, QString* secret) override;
  bool remove(const QString& key) override;

 private:
  struct Answer {
    int error;  // QKeychain::Error
    QString secret;
  };
  // Starts the job that `makeJob` creates on the keychain thread and waits for its answer;
  // empty when none came in time.
  std::optional<Answer> runJob(const std::function<QKeychain::Job*()>& makeJob);

  const int waitMs_;
  QThread thread_;
  QObject* jobOwner_;  // lives on thread_; the context the jobs are started in
};
