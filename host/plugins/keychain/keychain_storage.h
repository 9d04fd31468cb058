#pragma once

#include "platform/secure_storage.h"

namespace tovira::host {

// The system keyring (Secret Service) through QtKeychain. Never falls back to a plain file.
class KeychainStorage : public SecureStorage {
    Q_OBJECT
public:
    explicit KeychainStorage(QString service, QObject* parent = nullptr);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};

} // namespace tovira::host
