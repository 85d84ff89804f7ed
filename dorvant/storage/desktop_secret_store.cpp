#include "desktop_secret_store.h"

#include "gearbin/logger.h"
#include "module_loader/module_loader.h"

namespace {

// Tells the loader which library this is, so that it looks for the module beside it.
const char kAnchor = 0;

class UnreachableSecretStore : public SecretStore {
 public:
  bool write(const QString&, const QString&) override { return false; }
  ReadStatus read(const QString&, QString*) override { return ReadStatus::Unavailable; }
  bool remove(const QString&) override { return false; }
};

using MakeStore = SecretStore* (*)();

}  // namespace

std::shared_ptr<SecretStore> desktopSecretStore() {
  // Nothing checks this cast, so MakeStore must match the signature of the module's exported
  // function.
  const auto make = reinterpret_cast<MakeStore>(
      module_loader::resolve(QStringLiteral(VY_KEYCHAIN_MODULE), "vy_make_keychain_secret_store", &kAnchor));
  if (make != nullptr) return std::shared_ptr<SecretStore>(make());
  Logger::instance()->LogError(QStringLiteral("the secret store's module is not loaded: passwords are not kept"));
  return std::make_shared<UnreachableSecretStore>();
}
