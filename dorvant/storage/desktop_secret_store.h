// The desktop's secret store for the saved logins: Qt Keychain in a module of its own
// (dorvant_keychain), loaded when a remembered password is first read or written, since the
// keychain brings D-Bus and the system libraries under it into every start. Without the module
// the store is unreachable: remembered passwords are not kept, as on a desktop without a secret
// service, and the log says why.
#pragma once

#include "secret_store.h"

#include <memory>

std::shared_ptr<SecretStore> desktopSecretStore();
