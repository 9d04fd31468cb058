/*
 * Checks the audio service when no cache folder can be made. A scripted server answers every
 * request with status 200 and the body "RIFF", and a recording player is registered for playback.
 * initTestCase must register that player and point the API client at the server before the other
 * slots run. Speech is fetched once but never played. A card's URL goes straight to the player.
 * Prefetching neither fetches nor counts any bytes.
 */
#include "data/api/api_client.h"
#include "platform/plugin_registry.h"
#include "recording_player.h"
#include "scripted_server.h"
#include "services/audio/audio.h"

#include <QTest>

using namespace tovira;
using test::ScriptedServer;

// Runs with a cache folder that can never be made: sounds still play where they can, and
// nothing is kept.
class TestAudioNoCache : public QObject {
    Q_OBJECT
    test::RecordingPlayer m_player;
    // Every request gets the same answer whatever its path, so the tests measure the number of
    // requests and the player's calls, not the content.
    ScriptedServer m_server{
        [](const auto&) { return ScriptedServer::Reply{ScriptedServer::answer(200, "RIFF")}; }};

private Q_SLOTS:
    void initTestCase() {
        PluginRegistry::instance().registerPlugin(plugin_names::audioPlayback, &m_player);
        api::ApiClient::instance().setBaseUrl(m_server.url());
    }

    void speechIsFetchedButNotPlayed() {
        QVERIFY(!QCoro::waitFor(audio::speak("bom dia", "pt")));
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_player.calls, QStringList());
    }

    void cardAudioPlaysFromTheUrl() {
        const QString url = m_server.url() + "/tovira/audio/casa.wav";
        QVERIFY(QCoro::waitFor(audio::playAudio(url, true)));
        QCOMPARE(m_player.calls, (QStringList{"stop", "play " + url, "rate 0.65"}));
    }

    void nothingIsPrefetchedOrCounted() {
        const qsizetype before = m_server.requests().size();
        QCOMPARE(QCoro::waitFor(audio::prefetchAudio({m_server.url() + "/tovira/audio/casa.wav"})), 0);
        QCOMPARE(m_server.requests().size(), before);
        QCOMPARE(audio::audioCacheBytes(), qint64(0));
        audio::clearAudioCache();
    }
};

QTEST_GUILESS_MAIN(TestAudioNoCache)
#include "tst_audio_no_cache.moc"
