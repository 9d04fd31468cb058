#pragma once

#include <QByteArray>
#include <QString>

namespace tovira::bench {

// A gzip stream (standard header, maximum window) of the bytes, as the pack server sends them.
[[nodiscard]] QByteArray gzip(const QByteArray& bytes);

// Writes the bytes gzipped to "<folder>/<id>.json.gz"; false when the file cannot be written.
bool writePack(const QString& folder, const QString& id, const QByteArray& json);

} // namespace tovira::bench
