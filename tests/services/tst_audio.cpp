/*
 * Tests the audio service against a scripted local server and a recording player plugin. Speech is
 * fetched by a POST to /api/tts and card files by a GET under /tovira/audio/. Both are saved in
 * the cache folder with an audio_ prefix, and each playback shows up in the player's log as stop,
 * play and rate. init empties the cache, clears the player log and starts a new server before
 * every test, so each test begins with nothing cached and no requests counted. serve picks each
 * reply by speech text or file name and notes the cache listing as each request arrives.
 */
#include "buildconfig.h"
#include "data/api/api_client.h"
#include "data/store/deck_cache.h"
#include "data/store/settings.h"
#include "platform/plugin_registry.h"
#include "recording_player.h"
#include "scripted_server.h"
#include "services/audio/audio.h"
#include "services/audio/audio_cache.h"
#include "test_env.h"
#include "wav.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <memory>

using namespace tovira;
using test::ScriptedServer;

class TestAudio : public QObject {
    Q_OBJECT
    QString m_cache;
    // Parented to the test object and registered once as the playback plugin; calls logs each
    // command it gets, and starts decides whether playback can begin.
    test::RecordingPlayer* m_player = nullptr;
    std::unique_ptr<ScriptedServer> m_server;
    // Body of every successful download, so cached files can be compared with it byte for byte.
    const QByteArray m_wav = test::toneWav(200);
    QList<QStringList> m_cachedAtRequest; // the cache's files as each request arrived

    // The tone for every speech and card file, except a few names that fail: a speech request
    // is known by its text, a file by its name.
    ScriptedServer::Reply serve(const ScriptedServer::Request& request) {
        // Listed before the reply is chosen, so each entry shows what had been written when that
        // request came in.
        m_cachedAtRequest.append(QDir(m_cache).entryList(QDir::Files));
        // A POST is speech, keyed by its JSON text; otherwise the key is the target's last
        // segment, still percent-encoded, so "/tovira/audio/missing.wav" gives "missing.wav".
        const QByteArray key = request.method == "POST"
                                   ? QJsonDocument::fromJson(request.body)["text"].toString().toUtf8()
                                   : request.target.mid(request.target.lastIndexOf('/') + 1);
        if (key == "missing.wav")
            return {ScriptedServer::answer(404, R"({"error":"No such audio file"})")};
        if (key == "empty.wav")
            return {ScriptedServer::answer(200, "", "audio/wav")};
        // 17 << 20 is 17,825,792 bytes of filler, far larger than any real sound file.
        if (key == "endless.wav")
            return {ScriptedServer::answer(200, QByteArray(17 << 20, 'x'), "audio/wav")};
        // The second field holds this reply back, so a request made after it can finish first.
        if (key == "slow speech")
            return {ScriptedServer::answer(200, m_wav, "audio/wav"), 400};
        // The headers promise 1000 bytes, only four follow, and the third field cuts the
        // connection, so the download ends short.
        if (key == "cut.wav")
            return {"HTTP/1.1 200 OK\r\nContent-Type: audio/wav\r\nContent-Length: 1000\r\n\r\nRIFF", 0,
                    true};
        return {ScriptedServer::answer(200, m_wav, "audio/wav"), 20};
    }

    [[nodiscard]] QString url(const QString& name) const { return m_server->url() + "/tovira/audio/" + name; }
    [[nodiscard]] QString cached(const QString& name) const { return m_cache + "/audio_" + name; }
    [[nodiscard]] int requests() const { return int(m_server->requests().size()); }
    [[nodiscard]] QStringList cacheFiles() const { return QDir(m_cache).entryList(QDir::Files); }

    // The three commands one playback sends the player, in order; rate "1" is normal speed.
    static QStringList played(const QString& file, const QString& rate = "1") {
        return {"stop", "play " + file, "rate " + rate};
    }

private Q_SLOTS:
    void initTestCase() {
        // Makes CacheLocation a test folder instead of the user's real cache.
        QStandardPaths::setTestModeEnabled(true);
        m_cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        m_player = new test::RecordingPlayer(this);
        PluginRegistry::instance().registerPlugin(plugin_names::audioPlayback, m_player);
    }

    void init() {
        // Removed and made again, so every test starts with an empty cache.
        QDir(m_cache).removeRecursively();
        QDir().mkpath(m_cache);
        m_player->calls.clear();
        m_player->starts = true;
        m_cachedAtRequest.clear();
        // A new server per test keeps requests() and m_cachedAtRequest to this test's own traffic.
        m_server = std::make_unique<ScriptedServer>([this](const auto& request) { return serve(request); });
        api::ApiClient::instance().setBaseUrl(m_server->url());
    }

    void speechIsFetchedOnceThenPlayedFromTheCache() {
        QVERIFY(QCoro::waitFor(audio::speak("a", "pt")));
        QCOMPARE(requests(), 1);
        const ScriptedServer::Request& sent = m_server->requests().first();
        QCOMPARE(sent.method, "POST");
        QCOMPARE(sent.target, "/api/tts");
        QCOMPARE(sent.headers.value("content-type"), "application/json");
        QVERIFY(!sent.headers.contains("x-device-token"));
        QCOMPARE(QJsonDocument::fromJson(sent.body).object(), (QJsonObject{{"text", "a"}, {"course", "pt"}}));
        // FNV-1a (64 bits) of "a": the same name in every run.
        const QString file = "audio_tts_pt_12638187200555641996.mp3";
        QCOMPARE(cacheFiles(), QStringList{file});
        QCOMPARE(test::readFile(m_cache + "/" + file), m_wav);

        // From here any request would fail, so a successful second speak must have played the
        // cached file.
        m_server.reset(); // no connection from here on
        QVERIFY(QCoro::waitFor(audio::speak("a", "pt")));
        QCOMPARE(m_player->calls, played(file) + played(file));
    }

    // A sound asked for after a slow one plays; the slow one, when it arrives, is kept for next
    // time but does not cut in.
    void aLateSoundDoesNotCutInOverANewerOne() {
        test::writeFile(cached("ready.wav"), m_wav);
        // The speech request goes out first and stays slow; the card sound, already cached, is
        // asked for after it.
        auto slow = audio::speak("slow speech", "pt");
        QVERIFY(QCoro::waitFor(audio::playAudio(url("ready.wav"))));
        // False: the slow speech arrived but was not played over the newer sound. The cache count
        // of 2 shows it was still saved.
        QVERIFY(!QCoro::waitFor(std::move(slow)));
        QCOMPARE(m_player->calls, played("audio_ready.wav"));
        QCOMPARE(cacheFiles().size(), 2);
    }

    void eachCourseHasItsOwnSpeech() {
        QVERIFY(QCoro::waitFor(audio::speak("olá", "pt")));
        QVERIFY(QCoro::waitFor(audio::speak("olá", "en")));
        QCOMPARE(requests(), 2);
        const QStringList files = cacheFiles();
        QCOMPARE(files.size(), 2);
        // Listed in name order, en before pt; the two names differ only in the course part.
        QCOMPARE(QString(files[0]).replace("_en_", "_pt_"), files[1]);
    }

    void rates_data() {
        QTest::addColumn<bool>("slow");
        QTest::addColumn<QString>("rate");
        QTest::newRow("normal") << false << "1";
        QTest::newRow("slow") << true << "0.65";
    }

    void rates() {
        QFETCH(bool, slow);
        QFETCH(QString, rate);
        QVERIFY(QCoro::waitFor(audio::speak("a", "pt", slow)));
        QVERIFY(QCoro::waitFor(audio::playAudio(url("casa.wav"), slow)));
        QCOMPARE(m_player->calls,
                 played("audio_tts_pt_12638187200555641996.mp3", rate) + played("audio_casa.wav", rate));
    }

    void cacheNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        // Each character outside the kept set becomes one underscore: "á" and the blank give
        // "ol__mundo".
        QTest::newRow("accent and blank") << "olá mundo.mp3"
                                          << "audio_ol__mundo.mp3";
        QTest::newRow("kept as it is") << "Casa-9_b.wav"
                                       << "audio_Casa-9_b.wav";
        // The emoji is two UTF-16 units but one character, and it gives one underscore.
        QTest::newRow("one mark per character") << "😀.wav"
                                                << "audio__.wav";
        // Backslashes and "%" become underscores; the dots stay, but with no separator left the
        // file stays inside the cache folder.
        QTest::newRow("no way out of the folder") << "..\\..%2Fx"
                                                  << "audio_.._.._2Fx";
    }

    void cacheNames() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        // value_or makes a name that gives no cache file fail the compare instead of throwing.
        QCOMPARE(audio::_cacheFile(name).value_or(QString()), m_cache + "/" + file);
    }

    void cardAudioIsCachedUnderItsLastSegment() {
        QVERIFY(QCoro::waitFor(audio::playAudio(url("olá mundo.mp3"))));
        QVERIFY(QCoro::waitFor(audio::playAudio(url("olá mundo.mp3"))));
        QCOMPARE(requests(), 1);
        // The request carries the name as percent-encoded UTF-8, while the cache name is built
        // from the decoded text.
        QCOMPARE(m_server->requests().first().target, "/tovira/audio/ol%C3%A1%20mundo.mp3");
        QCOMPARE(test::readFile(cached("ol__mundo.mp3")), m_wav);
        QCOMPARE(m_player->calls, played("audio_ol__mundo.mp3") + played("audio_ol__mundo.mp3"));
    }

    void emptyFileCountsAsMissing_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("speech") << "speak";
        QTest::newRow("card audio") << "play";
        QTest::newRow("prefetch") << "prefetch";
    }

    void emptyFileCountsAsMissing() {
        QFETCH(QString, operation);
        const QString file =
            operation == "speak" ? *audio::_cacheFile(audio::_speechName("casa", "pt")) : cached("casa.wav");
        // An empty cached file is not used: one request is expected, and the file then holds the
        // tone.
        test::writeFile(file, "");
        if (operation == "speak")
            QVERIFY(QCoro::waitFor(audio::speak("casa", "pt")));
        else if (operation == "play")
            QVERIFY(QCoro::waitFor(audio::playAudio(url("casa.wav"))));
        else
            QCOMPARE(QCoro::waitFor(audio::prefetchAudio({url("casa.wav")})), 1);
        QCOMPARE(requests(), 1);
        QCOMPARE(test::readFile(file), m_wav);
    }

    void failuresLeaveNothingBehind_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("serverDown");
        QTest::newRow("404") << "missing.wav" << false;
        QTest::newRow("empty body") << "empty.wav" << false;
        QTest::newRow("cut mid-body") << "cut.wav" << false;
        QTest::newRow("far beyond any sound") << "endless.wav" << false;
        QTest::newRow("no connection") << "casa.wav" << true;
    }

    void failuresLeaveNothingBehind() {
        QFETCH(QString, name);
        QFETCH(bool, serverDown);
        // The no-connection row points both the card URL and the base URL at an address where
        // nothing answers.
        const QString fileUrl = serverDown ? "http://127.0.0.1:9/tovira/audio/" + name : url(name);
        if (serverDown)
            api::ApiClient::instance().setBaseUrl("http://127.0.0.1:9");
        // The name also serves as the speech text, so serve's POST key reaches the same failing
        // branch as the file name.
        QVERIFY(!QCoro::waitFor(audio::speak(name, "pt")));
        QVERIFY(!QCoro::waitFor(audio::playAudio(fileUrl)));
        QCOMPARE(QCoro::waitFor(audio::prefetchAudio({fileUrl})), 0);
        // One request each for speak, play and prefetch: a failure caches nothing, so each call
        // asks again.
        QCOMPARE(requests(), serverDown ? 0 : 3);
        // No partial, empty or oversized file is left in the cache.
        QCOMPARE(cacheFiles(), QStringList());
        QCOMPARE(m_player->calls, QStringList());
    }

    void aPlayerThatCannotStartAnswersFalse() {
        m_player->starts = false;
        QVERIFY(!QCoro::waitFor(audio::speak("a", "pt")));
        QVERIFY(!QCoro::waitFor(audio::playAudio(url("casa.wav"))));
        // What was fetched stays cached for the next try.
        QCOMPARE(cacheFiles().size(), 2);
    }

    void prefetchFetchesWhatIsMissingOneAtATime() {
        // An empty list fetches nothing and sends no request.
        QCOMPARE(QCoro::waitFor(audio::prefetchAudio({})), 0);
        const QStringList urls{url("a.wav"), url("missing.wav"), url("b.wav"), url("a.wav")};
        // a.wav and b.wav are fetched, missing.wav fails, and the second a.wav is already cached,
        // so 2 files and 3 requests.
        QCOMPARE(QCoro::waitFor(audio::prefetchAudio(urls)), 2);
        QCOMPARE(requests(), 3);
        // Each download began only after the one before it had ended.
        QCOMPARE(m_cachedAtRequest, (QList<QStringList>{{}, {"audio_a.wav"}, {"audio_a.wav"}}));

        // Everything is already cached: 0 fetched, no new request, and prefetching never plays.
        QCOMPARE(QCoro::waitFor(audio::prefetchAudio({url("b.wav"), url("a.wav")})), 0);
        QCOMPARE(requests(), 3);
        QCOMPARE(m_player->calls, QStringList());
    }

    void cacheSizeCountsOnlyAudioFiles() {
        // Only the files directly in the cache folder with the audio_ prefix count: x.wav with 3
        // bytes and y.wav with 5 make 8. other.txt and the file in the subfolder are left out.
        test::writeFile(cached("x.wav"), "123");
        test::writeFile(cached("y.wav"), "12345");
        test::writeFile(m_cache + "/other.txt", "1234567");
        QDir(m_cache).mkdir("audio_folder");
        test::writeFile(m_cache + "/audio_folder/audio_z.wav", "1234567890");

        QCOMPARE(audio::audioCacheBytes(), qint64(8));
        // Clearing removes those same files; other.txt, the subfolder and its file stay.
        audio::clearAudioCache();
        QCOMPARE(audio::audioCacheBytes(), qint64(0));
        QCOMPARE(cacheFiles(), QStringList{"other.txt"});
        QVERIFY(QFile::exists(m_cache + "/audio_folder/audio_z.wav"));
    }

    void deckAudioUrlsTakeSixtyPerCourse() {
        // Fresh data and an empty deck cache, so only the two decks below count.
        test::freshAppData();
        deckCache().clear();
        saveSettings(Settings().copyWith(QStringList{"en", "pt"}));
        const auto deck = [](const QString& course, int size) {
            auto cards = std::make_shared<QList<DeckCard>>();
            for (int i = 0; i < size; ++i) {
                QJsonObject card{{"id", course + QString::number(i)}, {"course", course}};
                // Every third card has no audio.
                if (i % 3 != 2)
                    card.insert("audio", course + QString::number(i) + ".wav");
                cards->append(*DeckCard::fromJson(card));
            }
            saveDeck(course, cards);
        };
        deck("pt", 100);
        deck("en", 3);

        QStringList expected;
        // Expected URLs are the build's audio base joined with each card's audio name.
        const QString base = QString::fromUtf8(buildconfig::audioBaseUrl);
        // The en deck of 3 gives only en0 and en1, since en2 has no audio.
        expected << base + "en0.wav" << base + "en1.wav";
        // Filled to 62 = 2 + 60, so pt adds its first 60 files with audio: i runs 0 to 88,
        // skipping every i % 3 == 2.
        for (int i = 0; expected.size() < 62; ++i)
            if (i % 3 != 2)
                expected << base + "pt" + QString::number(i) + ".wav";
        QCOMPARE(audio::deckAudioUrls(), expected);
    }
};

QTEST_GUILESS_MAIN(TestAudio)
#include "tst_audio.moc"
