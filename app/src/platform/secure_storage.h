#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>
#include <stdexcept>

namespace tovira {

// A failed write or delete of the secure key storage.
class SecureStorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's secure key storage (the system keyring).
class SecureStorage : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The stored value; none when nothing is stored or the storage cannot be read.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Both throw SecureStorageError when the storage refuses.
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

} // namespace tovira
