#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>

class QNetworkAccessManager;

namespace tovira::offline {

// Why a pack download failed, in a short text ("HTTP 404", "Timed out" …).
class DownloadError {
public:
    explicit DownloadError(QString message)
        : m_message(std::move(message)) {}
    [[nodiscard]] const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The whole body of a 200 answer, following redirects. After each chunk onProgress gets the
// fraction received when the answer states its length. Throws DownloadError for another status,
// a broken or short transfer, a body far larger than any pack, and when no byte arrives for
// idleLimit.
QCoro::Task<QByteArray> downloadPack(QNetworkAccessManager& network, QUrl url,
                                     std::chrono::milliseconds idleLimit,
                                     std::function<void(double)> onProgress);

} // namespace tovira::offline
