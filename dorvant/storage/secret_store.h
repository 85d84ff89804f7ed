// Where remembered passwords are kept, outside the database: the desktop's secret store.
// Implementations answer within a bounded time; a store that cannot be reached answers
// Unavailable (or false), it never hangs. Called on the database thread.
#pragma once

#include <QString>

class SecretStore {
 public:
  enum class ReadStatus { Found, NotFound, Unavailable };

  virtual ~SecretStore() = default;

  // True when the secret is now stored under `key`.
  virtual bool write(const QString& key, const QString& secret) = 0;
  virtual ReadStatus read(const QString& key, QString* secret) = 0;
  // True when no secret is stored under `key` any more (also when there was none).
  virtual bool remove(const QString& key) = 0;
};
