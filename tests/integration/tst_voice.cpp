#include "data/api/api_client.h"
#include "data/store/device_token.h"
#include "data/store/settings.h"
#include "pages/coach/coach_page.h"
#include "platform/plugin_registry.h"
#include "plugins/audio_recording/media_audio_recorder.h"
#include "private_sound_server.h"
#include "real_keyring.h"
#include "scripted_server.h"
#include "services/voice/voice.h"
#include "support/http_client.h"
#include "support/server_process.h"
#include "test_env.h"

#include <QCoroTask>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tovira;
using tovira::test::ScriptedServer;

// Spoken replies, recorded for real: the desktop recorder hears a sound server of the test's own,
// into which the test plays speech made by espeak-ng.
class TestVoice : public QObject {
    Q_OBJECT
    test::PrivateSoundServer m_sound;
    QTemporaryDir m_work;
    QTemporaryDir m_data;
    ServerProcess m_server;
    QByteArray m_token;
    QString m_english;
    QString m_portuguese;

    static std::unique_ptr<CoachPage> openPage() {
        auto page = std::make_unique<CoachPage>();
        QSignalSpy loaded(page.get(), &CoachPage::loaded);
        if (!QTest::qWaitFor([&] { return loaded.count() > 0; }, 20000))
            qWarning("the coach page did not finish loading");
        return page;
    }

    static bool idle(CoachPage& page) {
        return QTest::qWaitFor([&] { return !page.recording() && !page.transcribing(); }, 60000);
    }

    // The recorder starts a pipeline that stays silent afresh, a few times; on a busy machine
    // that takes a while.
    static bool recordingStarts(CoachPage& page) {
        return QTest::qWaitFor([&] { return page.recording(); }, 30000);
    }

    // Tap, the sound, tap: the whole way from the microphone to the reply field. What went wrong,
    // or nothing.
    QString speak(CoachPage& page, const QString& wav) {
        page.micTapped();
        if (!recordingStarts(page))
            return "the recording did not start: " + page.errorLine();
        if (!m_sound.play(wav))
            return "the sound did not play";
        page.micTapped();
        return idle(page) ? QString() : "the take did not end";
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_sound.start());
        test::freshAppData();
        test::useRealKeyring(this);
        PluginRegistry::instance().registerFactory(QString::fromLatin1(plugin_names::audioRecording),
                                                   [this] { return new host::MediaAudioRecorder(this); });
        m_english = m_work.filePath("english.wav");
        m_portuguese = m_work.filePath("portuguese.wav");
        QVERIFY(test::speakToFile("I would like a cup of coffee and a glass of water please", "en-us",
                                  m_english));
        QVERIFY(test::speakToFile("Bom dia. Queria uma bica, por favor.", "pt", m_portuguese));
        QVERIFY(m_server.start(m_data.path()));
        m_token = HttpClient{m_server.baseUrl()}.createAccount("pt,en");
    }

    void init() {
        settingsNotifier().set(Settings{});
        api::ApiClient::instance().setBaseUrl(m_server.baseUrl());
        QCoro::waitFor(setDeviceToken(QString::fromUtf8(m_token)));
    }

    void cleanupTestCase() { QCoro::waitFor(clearDeviceToken()); }

    // The file lives in a folder of this user alone, under the name the upload carries.
    void recordingFileIsPrivate() {
        const QFileInfo file(voice::recordingPath());
        QCOMPARE(file.fileName(), "coach_take.m4a");
        QCOMPARE(QFileInfo(file.path()).permissions() &
                     ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(file.path() != QDir::tempPath());
        QCOMPARE(voice::recordingPath(), file.filePath());
    }

    // A tap and a tap at once records too little to hold a word: nothing changes, nothing shows.
    void tapTapIsNothingSaid() {
        ScriptedServer server([](const ScriptedServer::Request&) -> ScriptedServer::Reply {
            return {ScriptedServer::answer(200, R"({"text":"should not be asked"})")};
        });
        const auto page = openPage();
        api::ApiClient::instance().setBaseUrl(server.url());
        page->setReply("Queria");
        page->micTapped();
        QVERIFY2(recordingStarts(*page), qPrintable(page->errorLine()));
        page->micTapped();
        QVERIFY(idle(*page));
        QCOMPARE(page->reply(), "Queria");
        QCOMPARE(page->errorLine(), QString());
        QVERIFY(server.requests().isEmpty());
        QVERIFY(!QFile::exists(voice::recordingPath()));
    }

    // English through the reference server's recogniser: the transcript replaces the half-typed
    // reply, nothing is sent to the coach, and the take is deleted.
    void englishIsTranscribed() {
        settingsNotifier().set(Settings{}.copyWith(QStringList{"en"}));
        const auto page = openPage();
        page->setReply("I would");
        QCOMPARE(speak(*page, m_english), QString());
        QCOMPARE(page->errorLine(), QString());
        // How many words the recogniser gets right is the server's business; here the words it
        // heard replace the typed ones.
        QVERIFY2(!page->reply().isEmpty() && !page->reply().contains("I would"), qPrintable(page->reply()));
        QCOMPARE(page->reply(), page->reply().trimmed());
        QVERIFY(page->lines().isEmpty());
        QVERIFY(!QFile::exists(voice::recordingPath()));
    }

    // Portuguese has no recogniser on the reference server: its 501 text shows; the take stays
    // until the next recording replaces it.
    void portugueseGetsTheServersText() {
        const auto page = openPage();
        page->setReply("Queria");
        QCOMPARE(speak(*page, m_portuguese), QString());
        QVERIFY2(page->errorLine().startsWith("Speech recognition for Portuguese is not available"),
                 qPrintable(page->errorLine()));
        QCOMPARE(page->reply(), "Queria");
        QVERIFY(QFileInfo(voice::recordingPath()).size() >= voice::kMinimumBytes);

        // Starting again clears the message.
        page->micTapped();
        QVERIFY2(recordingStarts(*page), qPrintable(page->errorLine()));
        QCOMPARE(page->errorLine(), QString());
        page->micTapped();
        QVERIFY(idle(*page));
    }

    // What the upload carries and how each answer lands, with a real recording each time.
    void upload_data() {
        QTest::addColumn<QString>("course");
        QTest::addColumn<bool>("token");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("fileKept");
        QTest::newRow("transcript replaces the typed text")
            << "en" << true << ScriptedServer::answer(200, R"({"text":"  I would like a coffee.  "})")
            << false << "I would like a coffee."
            << "" << false;
        QTest::newRow("no token: sent without the header")
            << "pt" << false << ScriptedServer::answer(200, R"({"text":"Queria uma bica."})") << false
            << "Queria uma bica."
            << "" << false;
        QTest::newRow("nothing understood")
            << "en" << true << ScriptedServer::answer(200, R"({"text":""})") << false << "half typed"
            << "Didn't catch that — say it again?" << false;
        QTest::newRow("413 not JSON")
            << "en" << true << ScriptedServer::answer(413, "Too big", "text/plain") << false << "half typed"
            << "HTTP 413" << true;
        QTest::newRow("server error text")
            << "en" << true << ScriptedServer::answer(503, R"({"error":"Busy, try later"})") << false
            << "half typed"
            << "Busy, try later" << true;
        QTest::newRow("cut answer") << "en" << true
                                    << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n{") << true
                                    << "half typed"
                                    << "No connection" << true;
        QTest::newRow("text not a text")
            << "en" << true << ScriptedServer::answer(200, R"({"text":5})") << false << "half typed"
            << "The recording could not be transcribed." << false;
    }

    void upload() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, cut);
        QFETCH(QString, course);
        QFETCH(bool, fileKept);
        QFETCH(bool, token);
        QFETCH(QString, reply);
        QFETCH(QString, error);
        settingsNotifier().set(Settings{}.copyWith(QStringList{course}));
        const auto page = openPage();
        ScriptedServer server([&](const ScriptedServer::Request&) -> ScriptedServer::Reply {
            return {answer, 0, cut};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        if (!token)
            QCoro::waitFor(clearDeviceToken());
        page->setReply("half typed");
        QCOMPARE(speak(*page, m_english), QString());
        QCOMPARE(page->reply(), reply);
        QCOMPARE(page->errorLine(), error);
        QCOMPARE(QFile::exists(voice::recordingPath()), fileKept);

        QCOMPARE(server.requests().size(), 1);
        const ScriptedServer::Request& request = server.requests().first();
        QCOMPARE(request.target, "/api/transcribe");
        QCOMPARE(request.headers.value("x-device-token"), token ? m_token : QByteArray());
        QVERIFY(request.headers.value("content-type").startsWith("multipart/form-data"));
        QVERIFY(request.body.contains("name=\"language\"\r\n\r\n" + course.toUtf8() + "\r\n"));
        QVERIFY(request.body.contains(R"(name="audio"; filename="coach_take.m4a")"));
        QVERIFY(request.body.contains("Content-Type: application/octet-stream"));
        // A real MPEG-4 file of the size the recorder wrote.
        QVERIFY(request.body.contains("ftyp"));
        QVERIFY(request.body.size() > voice::kMinimumBytes);
    }

    // Press and hold, then let go, transcribes as tap, tap does; dragging off drops the take.
    void holding() {
        ScriptedServer server([](const ScriptedServer::Request&) -> ScriptedServer::Reply {
            return {ScriptedServer::answer(200, R"({"text":"Held."})")};
        });
        const auto page = openPage();
        api::ApiClient::instance().setBaseUrl(server.url());

        page->micHoldStarted();
        QVERIFY(page->holding());
        QVERIFY2(recordingStarts(*page), qPrintable(page->errorLine()));
        QVERIFY(m_sound.play(m_english));
        page->micHoldCancelled();
        QVERIFY(idle(*page));
        QVERIFY(!page->holding());
        QVERIFY(QTest::qWaitFor([] { return !QFile::exists(voice::recordingPath()); }, 10000));
        QVERIFY(server.requests().isEmpty());
        QCOMPARE(page->reply(), QString());

        page->micHoldStarted();
        QVERIFY2(recordingStarts(*page), qPrintable(page->errorLine()));
        QVERIFY(m_sound.play(m_english));
        page->micHoldEnded();
        QVERIFY(idle(*page));
        QCOMPARE(page->reply(), "Held.");
        QCOMPARE(server.requests().size(), 1);
    }

    // While the coach is answering or a take is being transcribed, the microphone does not start.
    void noStartWhileTranscribing() {
        ScriptedServer server([](const ScriptedServer::Request&) -> ScriptedServer::Reply {
            return {ScriptedServer::answer(200, R"({"text":"Slow."})"), 1500};
        });
        const auto page = openPage();
        api::ApiClient::instance().setBaseUrl(server.url());
        page->micTapped();
        QVERIFY2(recordingStarts(*page), qPrintable(page->errorLine()));
        QVERIFY(m_sound.play(m_english));
        page->micTapped();
        QVERIFY(QTest::qWaitFor([&] { return page->transcribing(); }, 10000));
        page->micTapped();
        page->micHoldStarted();
        QVERIFY(idle(*page));
        QVERIFY(!page->holding());
        QCOMPARE(page->reply(), "Slow.");
        QCOMPARE(server.requests().size(), 1);
    }

    // Ending the scene while the microphone is on drops the take and frees the microphone; a
    // transcript still on its way when the scene ends is not put into the next one.
    void endingTheSceneDropsTheTake() {
        ScriptedServer server([](const ScriptedServer::Request& request) -> ScriptedServer::Reply {
            if (request.target.startsWith("/api/coach/scenarios"))
                return {ScriptedServer::answer(
                    200, R"({"scenarios":[{"key":"cafe","label":"No café","open":"Bom dia!"}]})")};
            if (request.target.startsWith("/api/transcribe"))
                return {ScriptedServer::answer(200, R"({"text":"From the last scene."})"), 1500};
            if (QJsonDocument::fromJson(request.body).object().contains("start"))
                return {ScriptedServer::answer(200, R"({"reply":"Olá","note":""})")};
            return {ScriptedServer::answer(200, R"({"recap":"Done"})")};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        const auto page = openPage();
        const auto openScene = [&page] {
            page->open(0);
            return QTest::qWaitFor([&] { return !page->busy() && page->lines().size() == 1; }, 10000);
        };
        const auto endScene = [&page] {
            page->stop();
            return QTest::qWaitFor([&] { return !page->busy() && page->hasRecap(); }, 10000);
        };

        QVERIFY(openScene());
        page->micTapped();
        QVERIFY2(recordingStarts(*page), qPrintable(page->errorLine()));
        QVERIFY(m_sound.play(m_english));
        QVERIFY(endScene());
        QVERIFY(!page->recording());
        QCOMPARE(QCoro::waitFor(voice::stopRecording()), std::nullopt);
        QVERIFY(!QFile::exists(voice::recordingPath()));

        QVERIFY(openScene());
        page->micTapped();
        QVERIFY2(recordingStarts(*page), qPrintable(page->errorLine()));
        QVERIFY(m_sound.play(m_english));
        page->micTapped();
        QVERIFY(page->transcribing());
        QVERIFY(endScene());
        QVERIFY(openScene());
        QVERIFY(idle(*page));
        QCOMPARE(page->reply(), QString());
        QCOMPARE(page->errorLine(), QString());
        QVERIFY(!QFile::exists(voice::recordingPath()));
    }
};

QTEST_MAIN(TestVoice)
#include "tst_voice.moc"
