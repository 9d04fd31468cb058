#include "audio.h"

#include "audio_cache.h"
#include "audio_download.h"
#include "data/api/api_client.h"
#include "data/store/deck_cache.h"
#include "data/store/settings.h"
#include "platform/audio_player.h"
#include "platform/plugin_registry.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tovira::audio {

namespace {

constexpr std::chrono::seconds kSpeechLimit{25};
constexpr std::chrono::seconds kPlayLimit{20};
constexpr std::chrono::seconds kPrefetchLimit{15};
constexpr double kNormalRate = 1.0;
constexpr double kSlowRate = 0.65;
constexpr int kPrefetchPerCourse = 60;

double rateFor(bool slow) {
    return slow ? kSlowRate : kNormalRate;
}

// What follows the URL's last "/", or the whole URL when it has none.
QString lastSegment(const QString& url) {
    return url.mid(url.lastIndexOf(u'/') + 1);
}

// The speech endpoint takes no device token and answers raw audio, so it bypasses the request
// frame; only the server's base URL is shared with it.
QNetworkRequest speechRequest() {
    QNetworkRequest request(
        QUrl::fromEncoded((api::ApiClient::instance().baseUrl() + QStringLiteral("/api/tts")).toUtf8()));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    return request;
}

AudioPlayer* _player() {
    return PluginRegistry::instance().get<AudioPlayer>(plugin_names::audioPlayback);
}

// The rate is set once the sound has started: a player that is not playing may not take it.
bool _playAtRate(const QUrl& source, double rate) {
    AudioPlayer* player = _player();
    if (!player)
        return false;
    player->stop();
    if (!player->play(source))
        return false;
    player->setPlaybackRate(rate);
    return true;
}

bool playFile(const QString& path, double rate) {
    return _playAtRate(QUrl::fromLocalFile(path), rate);
}

// Every sound asked for takes the next number; one that arrives after a newer one was asked for
// is kept in the cache but not played over it.
quint64 g_latestSound = 0;

} // namespace

QCoro::Task<bool> speak(QString text, QString course, bool slow) {
    try {
        const quint64 ticket = ++g_latestSound;
        const QString name = _speechName(text, course);
        if (const std::optional<QString> cached = _cacheFile(name); cached && _isPresent(*cached))
            co_return playFile(*cached, rateFor(slow));
        const QJsonObject body{{QStringLiteral("text"), text}, {QStringLiteral("course"), course}};
        const QByteArray payload = QJsonDocument(body).toJson(QJsonDocument::Compact);
        const QNetworkRequest request = speechRequest();
        const std::optional<QByteArray> audio = co_await _download(request, payload, kSpeechLimit);
        if (!audio)
            co_return false;
        const std::optional<QString> file = _cacheFile(name);
        if (!file || !_store(*file, *audio) || ticket != g_latestSound)
            co_return false;
        co_return playFile(*file, rateFor(slow));
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> playAudio(QString url, bool slow) {
    try {
        const quint64 ticket = ++g_latestSound;
        const double rate = rateFor(slow);
        const std::optional<QString> file = _cacheFile(lastSegment(url));
        if (file && _isPresent(*file))
            co_return playFile(*file, rate);
        const QNetworkRequest request{QUrl(url)};
        const std::optional<QByteArray> audio = co_await _download(request, std::nullopt, kPlayLimit);
        if (!audio)
            co_return false;
        if (file && !_store(*file, *audio))
            co_return false;
        if (ticket != g_latestSound)
            co_return false;
        // Without a cache folder the player streams the URL itself; the bytes just fetched are lost.
        if (!file)
            co_return _playAtRate(QUrl(url), rate);
        co_return playFile(*file, rate);
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<int> prefetchAudio(QStringList urls) {
    int fetched = 0;
    try {
        for (const QString& url : urls) {
            const std::optional<QString> file = _cacheFile(lastSegment(url));
            if (!file || _isPresent(*file))
                continue;
            const QNetworkRequest request{QUrl(url)};
            const std::optional<QByteArray> audio = co_await _download(request, std::nullopt, kPrefetchLimit);
            if (audio && _store(*file, *audio))
                ++fetched;
        }
    } catch (...) {
        // What was fetched so far stays cached and counted.
    }
    co_return fetched;
}

QStringList deckAudioUrls() {
    QStringList urls;
    for (const QString& course : settings().courses) {
        const Deck deck = loadCachedDeck(course);
        int taken = 0;
        for (const DeckCard& card : *deck) {
            if (taken == kPrefetchPerCourse)
                break;
            if (const std::optional<QString> url = card.audioUrl()) {
                urls.append(*url);
                ++taken;
            }
        }
    }
    return urls;
}

} // namespace tovira::audio
