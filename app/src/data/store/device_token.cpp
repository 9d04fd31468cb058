#include "device_token.h"

#include "platform/plugin_registry.h"
#include "platform/secure_storage.h"

namespace tovira {

namespace {

const QString kTokenKey = QStringLiteral("device_token");

std::optional<QString>& memoryCopy() {
    static std::optional<QString> token;
    return token;
}

// Raised by every set and clear: a keyring read that was under way across one answers for a
// state that is gone, so it must not put its result in memory.
quint64& generation() {
    static quint64 counter = 0;
    return counter;
}

SecureStorage* storage() {
    return PluginRegistry::instance().get<SecureStorage>(plugin_names::secureStorage);
}

} // namespace

QCoro::Task<std::optional<QString>> deviceToken() {
    // QCoro moves whatever co_return is given: hand it a copy, never the kept value itself.
    if (std::optional<QString> kept = memoryCopy())
        co_return kept;
    SecureStorage* keyring = storage();
    if (!keyring)
        co_return std::nullopt;
    const quint64 readStarted = generation();
    std::optional<QString> stored;
    try {
        stored = co_await keyring->read(kTokenKey);
    } catch (...) {
        stored.reset();
    }
    // A token set or cleared while the read was under way is newer than what the keyring
    // answered: unpairing must not be undone by a slow read.
    if (generation() == readStarted && stored)
        memoryCopy() = stored;
    std::optional<QString> kept = memoryCopy();
    co_return kept;
}

QCoro::Task<> setDeviceToken(QString token) {
    const QString trimmed = token.trimmed();
    const std::optional<QString> previous = memoryCopy();
    ++generation();
    memoryCopy() = trimmed;
    try {
        SecureStorage* keyring = storage();
        if (!keyring)
            throw SecureStorageError("no secure key storage");
        co_await keyring->write(kTokenKey, trimmed);
    } catch (...) {
        // A token the keyring refused must not make this run look paired.
        memoryCopy() = previous;
        throw;
    }
}

QCoro::Task<> clearDeviceToken() {
    ++generation();
    memoryCopy().reset();
    SecureStorage* keyring = storage();
    if (!keyring)
        throw SecureStorageError("no secure key storage");
    co_await keyring->remove(kTokenKey);
}

Counter& pairedNotifier() {
    static Counter counter;
    return counter;
}

} // namespace tovira
