#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tovira::api {

// The elements of a JSON array that are objects, in order; anything but an array gives none.
[[nodiscard]] QList<QJsonObject> _list(const QJsonValue& value);

// The text form of each element of a JSON array, or of an array held as JSON text (the deck file
// stores lists that way); anything else, unreadable text included, gives an empty list.
[[nodiscard]] QStringList _decodeList(const QJsonValue& value);

// An optional text field: absent and null give none, any other value its trimmed text form, and
// a text that trims to nothing counts as none.
[[nodiscard]] std::optional<QString> _s(const QJsonValue& value);

} // namespace tovira::api
