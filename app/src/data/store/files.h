#pragma once

// The store's file helpers: every store file is one JSON value in the application-support
// folder, read on demand and written whole. Used only by the store's own modules.

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace tovira::store {

// The path of a file in the storage folder; none when the folder cannot be had (asked again
// on the next call).
[[nodiscard]] std::optional<QString> _file(const QString& name);

// The decoded value; none when there is no folder or file, or it cannot be read or decoded. A
// file that exists but cannot be read or decoded is remembered: before the next write replaces
// it, it is moved aside as "<name>.corrupt" (the last such file is kept), so nothing stored is
// lost to one bad byte.
[[nodiscard]] std::optional<QJsonValue> _readJson(const QString& name);

// What reading a store file found: whether the path names a file, and its decoded value when
// the file could be read and decoded.
struct JsonRead {
    bool exists = false;
    std::optional<QJsonValue> value;
};
// Reads and decodes the file at the path. It keeps nothing, so any thread may call it; the
// interface thread then passes what it found to `_noteRead`, as `_readJson` does.
[[nodiscard]] JsonRead _readJsonAt(const QString& path);
// Remembers a file at the path that exists but could not be read or decoded (see `_readJson`).
void _noteRead(const QString& path, bool exists, bool decoded);

// Replaces the file's content with the value, atomically (a crash leaves the old or the new
// file, never half of one). Returns whether it was written; callers may ignore it.
bool _writeJson(const QString& name, const QJsonValue& value);
// The same with JSON text already encoded (records that keep the order of their keys).
bool _writeText(const QString& name, const QByteArray& json);

// Removes the file; answers whether it is gone.
bool _removeFile(const QString& name);

} // namespace tovira::store
