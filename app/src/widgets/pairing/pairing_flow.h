#pragma once

#include <QCoroTask>
#include <QString>

namespace tovira::pairing {

enum class PairOutcome {
    Cancelled, // no code given: nothing happens
    Accepted,  // the device is paired with the code
    Refused,   // the server did not accept it, or could not be asked
    NotStored, // accepted, but the keyring refused to keep it
};

// Checks a code from the bot and, when the server accepts it, makes it this device's token.
QCoro::Task<PairOutcome> pairWithCode(QString code);
// Creates a new account for the settings' courses and pairs with it. Throws ApiException, or
// SecureStorageError when the keyring refuses the token.
QCoro::Task<> startNewAccount();

// The banner that ends a pairing by code; empty for none.
[[nodiscard]] QString bannerFor(PairOutcome outcome);
// The banner when the keyring refuses the token.
[[nodiscard]] QString notStoredMessage();

} // namespace tovira::pairing
