#pragma once

// The store's file helpers: every store file is one JSON value in the application-support
// folder, read on demand and written whole. Used only by the store's own modules.

#include <QJsonValue>
#include <QString>
#include <optional>

namespace tovira::store {

// The path of a file in the storage folder; none when the folder cannot be had (asked again
// on the next call).
[[nodiscard]] std::optional<QString> _file(const QString& name);

// The decoded value; none when there is no folder or file, or it cannot be read or decoded.
[[nodiscard]] std::optional<QJsonValue> _readJson(const QString& name);

// Replaces the file's content with the value, atomically (a crash leaves the old or the new
// file, never half of one). Returns whether it was written; callers may ignore it.
bool _writeJson(const QString& name, const QJsonValue& value);

} // namespace tovira::store
