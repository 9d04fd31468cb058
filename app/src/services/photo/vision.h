#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

// Pictures: picked from the camera or the library through the picker plug-in, turned into the
// text the server's photo endpoint takes, and one kept per card on this device (never sent).
namespace tovira::vision {

// Opens the camera, or the picture library, and answers the picked file, or none when the user
// cancels. The picker's errors (PhotoPickError) reach the caller.
QCoro::Task<std::optional<QString>> pickPhoto(bool camera);
// The file's bytes in standard padded Base64 on one line; empty when it cannot be read.
[[nodiscard]] QString encodePhoto(const QString& file);

// Where the card's picture lives: "card_" + the id with every character outside
// [A-Za-z0-9._-] made "_" + ".jpg", in the application-support folder.
[[nodiscard]] QString cardImagePath(const QString& cardId);
// The card's picture when it has one.
[[nodiscard]] std::optional<QString> cardImage(const QString& cardId);
// Copies the picked file's bytes to the card's picture, replacing an older one; none on failure.
std::optional<QString> saveCardImage(const QString& cardId, const QString& picked);
void removeCardImage(const QString& cardId);

} // namespace tovira::vision
