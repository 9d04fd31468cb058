#pragma once

#include "platform/plugin_registry.h"
#include "plugins/keychain/keychain_storage.h"

#include <QCoreApplication>

namespace tovira::test {

// The system keyring (the daemon scripts/test starts), under a service name of this test
// process's own, so that tests running side by side never see each other's tokens.
inline host::KeychainStorage* useRealKeyring(QObject* owner) {
    auto* keyring = new host::KeychainStorage(QStringLiteral("Tovira test %1 %2")
                                                  .arg(QCoreApplication::applicationName())
                                                  .arg(QCoreApplication::applicationPid()),
                                              owner);
    PluginRegistry::instance().registerPlugin(plugin_names::secureStorage, keyring);
    return keyring;
}

} // namespace tovira::test
