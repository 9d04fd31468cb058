#pragma once

#include <QByteArray>
#include <optional>

namespace tovira::api {

// The content of a gzip body; none when the stream is broken, cut short, followed by anything
// but another gzip member, or larger than `limit` once inflated.
[[nodiscard]] std::optional<QByteArray> gunzip(const QByteArray& body, qint64 limit);

} // namespace tovira::api
