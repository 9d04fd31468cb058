#pragma once

#include <QString>
#include <stdexcept>

namespace tovira::api {

// An answer field that is present with a JSON value of the wrong kind: the record, and the answer
// that carried it, cannot be read. Kept apart from network errors so callers can tell them apart.
class RecordTypeError : public std::runtime_error {
public:
    explicit RecordTypeError(const QString& key)
        : std::runtime_error(QStringLiteral("unexpected JSON type for \"%1\"").arg(key).toStdString()) {}
};

} // namespace tovira::api
