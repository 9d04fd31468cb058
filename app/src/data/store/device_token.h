#pragma once

#include "data/counter.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace tovira {

// The device token identifies this device's account on the server. It lives only in the
// system keyring (and in memory once read): never in a file, a log or a message.

// The token, or none when nothing is stored or the keyring cannot be read.
QCoro::Task<std::optional<QString>> deviceToken();
// Stores the trimmed token; throws SecureStorageError when the keyring refuses it.
QCoro::Task<> setDeviceToken(QString token);
// Forgets the token; throws SecureStorageError when the keyring refuses the delete.
QCoro::Task<> clearDeviceToken();

// The device is paired when a non-empty token is stored.
[[nodiscard]] inline bool isPaired(const std::optional<QString>& token) {
    return token && !token->isEmpty();
}

// Raised after every pairing and unpairing; pages that need an account load again.
Counter& pairedNotifier();

} // namespace tovira
