#include "audio_download.h"

#include "data/later_ptr.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace tovira::audio {

namespace {

// Owned by the application object: a static one would outlive it, and its network thread
// would deliver events into a destroyed application at exit.
QNetworkAccessManager& network() {
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

// Far more than any spoken word or reply: a source that never stops sending must not take all
// the memory while the time limit runs.
constexpr qint64 kLargestSound = qint64(16) << 20;

} // namespace

QCoro::Task<std::optional<QByteArray>> _download(QNetworkRequest request, std::optional<QByteArray> postBody,
                                                 std::chrono::milliseconds limit) {
    LaterPtr<QNetworkReply> reply(postBody ? network().post(request, *postBody) : network().get(request));
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [reply = reply.get()](qint64 received, qint64) {
                         if (received > kLargestSound)
                             reply->abort();
                     });
    const bool finished = co_await qCoro(reply.get()).waitForFinished(limit);
    if (!finished) {
        reply->abort();
        co_return std::nullopt;
    }
    // A transfer cut short still says 200: only a complete answer may enter the cache.
    if (reply->error() != QNetworkReply::NoError ||
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        co_return std::nullopt;
    QByteArray body = reply->readAll();
    if (body.isEmpty() || body.size() > kLargestSound)
        co_return std::nullopt;
    co_return body;
}

} // namespace tovira::audio
