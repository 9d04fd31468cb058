/*
 * Downloads one pack over HTTP into memory. It follows only redirects that
 * NoLessSafeRedirectPolicy allows. It aborts when no data arrives for idleLimit or when the body
 * would pass kLargestDownload. Progress is reported as bytes received over Content-Length. After
 * the reply finishes, the outcome is checked in a fixed order, first match thrown as a
 * DownloadError: timeout, size, HTTP status, network error, then length mismatch.
 */
#include "pack_download.h"

#include "data/later_ptr.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace tovira::offline {

namespace {

// Ten times the largest pack in the catalogue: a server that never stops sending must not
// take all the memory.
constexpr qint64 kLargestDownload = qint64(64) << 20;

int statusOf(const QNetworkReply& reply) {
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

QCoro::Task<QByteArray> downloadPack(QNetworkAccessManager& network, QUrl url,
                                     std::chrono::milliseconds idleLimit,
                                     std::function<void(double)> onProgress) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    LaterPtr<QNetworkReply> reply(network.get(request));

    // The connections live as long as this frame: nothing reaches it once it has returned.
    QObject frame;
    QByteArray body;
    bool timedOut = false;
    bool tooLarge = false;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(idleLimit);
    QObject::connect(&idle, &QTimer::timeout, &frame, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &frame, [&] { idle.start(); });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &frame, [&] {
        idle.start();
        // The body of a non-200 reply is read and thrown away, so it never counts toward the body
        // or the limit.
        if (statusOf(*reply) != 200) {
            reply->readAll();
            return;
        }
        // Checked before appending, so body never grows past the limit.
        if (body.size() + reply->bytesAvailable() > kLargestDownload) {
            tooLarge = true;
            reply->abort();
            return;
        }
        body.append(reply->readAll());
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        // Content-Length 0 or missing gives no progress; for example 3 MB received of 12 MB gives
        // 0.25.
        if (length >= 1)
            onProgress(double(body.size()) / double(length));
    });
    idle.start();
    co_await qCoro(reply.get()).waitForFinished();
    idle.stop();

    const int status = statusOf(*reply);
    if (timedOut)
        throw DownloadError(QStringLiteral("Timed out"));
    if (tooLarge)
        throw DownloadError(QStringLiteral("The download is too large"));
    // Status 0 means no HTTP status was received, so a missing status is left to the network error
    // check.
    if (status != 0 && status != 200)
        throw DownloadError(QStringLiteral("HTTP %1").arg(status));
    if (reply->error() != QNetworkReply::NoError)
        throw DownloadError(status == 0 ? QStringLiteral("No connection")
                                        : QStringLiteral("Connection lost"));
    body.append(reply->readAll());
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // A body shorter or longer than Content-Length counts as a lost connection.
    if (length.isValid() && length.toLongLong() != body.size())
        throw DownloadError(QStringLiteral("Connection lost"));
    co_return body;
}

} // namespace tovira::offline
