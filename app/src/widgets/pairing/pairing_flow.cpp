/*
 * Both ways of pairing end in the same sequence: store the token, sync the decks, announce the
 * pairing, and, when the settings ask for them, set up reminders. pairWithCode answers with a
 * PairOutcome and catches keyring refusals, while startNewAccount lets its errors through to the
 * caller.
 */
#include "pairing_flow.h"

#include "data/api/endpoints.h"
#include "data/store/deck_cache.h"
#include "data/store/device_token.h"
#include "data/store/settings.h"
#include "platform/secure_storage.h"
#include "services/notify/notify.h"

namespace tovira::pairing {

namespace {

// What follows every new token: the decks, the pages waiting for an account, the reminders.
QCoro::Task<> _afterPairing(QString token) {
    // If storing the token throws, nothing after it runs.
    co_await setDeviceToken(token);
    co_await syncDecks();
    pairedNotifier().raise();
    if (settings().notify) {
        try {
            co_await notify::requestNotificationPermission();
            co_await notify::rescheduleReminders();
        } catch (const std::exception&) {
            // Reminders are a convenience: pairing has succeeded without them.
        }
    }
}

} // namespace

QCoro::Task<PairOutcome> pairWithCode(QString code) {
    // Whitespace around a pasted code is dropped, and a code of only spaces counts as none, giving
    // Cancelled.
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        co_return PairOutcome::Cancelled;
    if (!co_await api::checkToken(trimmed))
        co_return PairOutcome::Refused;
    try {
        co_await _afterPairing(trimmed);
    } catch (const SecureStorageError&) {
        co_return PairOutcome::NotStored;
    }
    co_return PairOutcome::Accepted;
}

QCoro::Task<> startNewAccount() {
    const QString token = co_await api::createDevice(settings().courses);
    co_await _afterPairing(token);
}

// Cancelled falls out of the switch to an empty string, which callers take as no banner.
QString bannerFor(PairOutcome outcome) {
    switch (outcome) {
    case PairOutcome::Accepted:
        return QStringLiteral("Paired");
    case PairOutcome::Refused:
        return QStringLiteral("That code was not accepted — send /link again");
    case PairOutcome::NotStored:
        return notStoredMessage();
    case PairOutcome::Cancelled:
        break;
    }
    return {};
}

QString notStoredMessage() {
    return QStringLiteral("The pairing could not be stored in the system keyring — is it unlocked?");
}

} // namespace tovira::pairing
