/*
 * Tests the coach page's controller, mostly against one reference server process started for the
 * whole case with an account for "pt" and "en". Some tests use a ScriptedServer instead, built
 * from coachAnswers, which replies by what a request body holds. Before each test, init restores
 * default settings, the base URL and the token, and clears the audio cache. cleanup unregisters
 * the recorder plugin. The helpers open a page and wait for its loaded signal, open a scene by
 * key, and send a line, each waiting until busy clears. HeldRecorder keeps the microphone starting
 * until the test emits released.
 */
#include "data/api/api_client.h"
#include "data/next_emission.h"
#include "data/store/device_token.h"
#include "data/store/settings.h"
#include "pages/coach/coach_page.h"
#include "platform/audio_recorder.h"
#include "platform/plugin_registry.h"
#include "real_keyring.h"
#include "scripted_server.h"
#include "services/audio/audio.h"
#include "support/http_client.h"
#include "support/server_process.h"
#include "test_env.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tovira;
using tovira::test::ScriptedServer;

// This machine has no microphone: a recorder that starts when the test lets it.
class HeldRecorder : public AudioRecorder {
    Q_OBJECT
public:
    using AudioRecorder::AudioRecorder;
    // The value start returns once released has been emitted.
    bool startsWell = true;
    QCoro::Task<bool> hasPermission() override { co_return true; }
    QCoro::Task<bool> start(QString, Settings) override {
        // Suspends until the next released signal, so the start stays pending until the test
        // releases it.
        co_await nextEmission(this, &HeldRecorder::released);
        co_return startsWell;
    }
    // Stopping never yields a recording.
    QCoro::Task<std::optional<QString>> stop() override { co_return std::nullopt; }

Q_SIGNALS:
    void released();
};

// The coach page's controller against the reference server's scripted coach, and against a
// scripted server where a case needs an answer the reference server never gives.
class TestCoachPage : public QObject {
    Q_OBJECT
    QTemporaryDir m_data;
    // Started once in initTestCase; m_token is the account token that init restores before each
    // test.
    ServerProcess m_server;
    QByteArray m_token;
    HeldRecorder m_recorder;

    // A page made now, once its first load has ended.
    static std::unique_ptr<CoachPage> openPage() {
        // Waits up to 20 s for loaded; on timeout it only warns, and the caller's checks then
        // fail.
        auto page = std::make_unique<CoachPage>();
        QSignalSpy loaded(page.get(), &CoachPage::loaded);
        if (!QTest::qWaitFor([&] { return loaded.count() > 0; }, 20000))
            qWarning("the coach page did not finish loading");
        return page;
    }

    // True once busy clears within 20 s.
    static bool settles(CoachPage& page) {
        return QTest::qWaitFor([&] { return !page.busy(); }, 20000);
    }

    // Returns false if the key is unknown, if opening does not set busy at once, or if busy never
    // clears.
    static bool openScene(CoachPage& page, const QString& key) {
        const auto at = std::find_if(page.scenes().begin(), page.scenes().end(),
                                     [&](const api::Scenario& scene) { return scene.key == key; });
        if (at == page.scenes().end())
            return false;
        page.open(int(at - page.scenes().begin()));
        return page.busy() && settles(page);
    }

    static bool say(CoachPage& page, const QString& text) {
        page.setReply(text);
        page.send();
        return settles(page);
    }

    // The coach's requests among those the server got (speaking a line asks for speech too).
    static QList<ScriptedServer::Request> coachRequests(const ScriptedServer& server) {
        QList<ScriptedServer::Request> coach;
        for (const ScriptedServer::Request& request : server.requests())
            if (request.target.startsWith("/api/coach"))
                coach.append(request);
        return coach;
    }

    static void useToken(const QByteArray& token) {
        QCoro::waitFor(setDeviceToken(QString::fromUtf8(token)));
    }

    // The scripted server's answers to the coach's calls, by what the request asks.
    static ScriptedServer::Handler coachAnswers(QByteArray start, QByteArray say, QByteArray stop) {
        return [=](const ScriptedServer::Request& request) {
            if (request.target.startsWith("/api/coach/scenarios"))
                return ScriptedServer::Reply{ScriptedServer::answer(
                    200, R"({"scenarios":[{"key":"cafe","label":"No café","open":"Bom dia!"}]})")};
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            if (body.contains("start"))
                return ScriptedServer::Reply{start};
            if (body.contains("message"))
                return ScriptedServer::Reply{say};
            return ScriptedServer::Reply{stop};
        };
    }

private Q_SLOTS:
    void initTestCase() {
        test::freshAppData();
        test::useRealKeyring(this);
        QVERIFY(m_server.start(m_data.path()));
        HttpClient http{m_server.baseUrl()};
        // The account has both courses, which sceneList relies on.
        m_token = http.createAccount("pt,en");
    }

    void init() {
        settingsNotifier().set(Settings{});
        api::ApiClient::instance().setBaseUrl(m_server.baseUrl());
        // Restored each time because withoutAnAccount clears or replaces the token.
        useToken(m_token);
        // Spoken lines are counted by the requests for them: none may come from the cache.
        audio::clearAudioCache();
    }

    // Only the test that needs it has a microphone.
    void cleanup() {
        // Registering nullptr removes the held recorder again.
        PluginRegistry::instance().registerPlugin(QString::fromLatin1(plugin_names::audioRecording), nullptr);
    }

    void cleanupTestCase() { QCoro::waitFor(clearDeviceToken()); }

    void sceneList_data() {
        QTest::addColumn<QString>("course");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("hint");
        // "pt" lists 8 scenes starting with "cafe", "en" lists 4 starting with "coffee", and the
        // reply hint is in the course's language.
        QTest::newRow("pt") << "pt" << 8 << "cafe"
                            << "Responda em português…";
        QTest::newRow("en") << "en" << 4 << "coffee"
                            << "Answer in English…";
    }

    void sceneList() {
        QFETCH(QString, course);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, hint);
        settingsNotifier().set(Settings{}.copyWith(QStringList{course}));
        const auto page = openPage();
        QVERIFY(page->paired());
        QVERIFY(!page->loading());
        QCOMPARE(page->course(), course);
        QCOMPARE(page->scenes().size(), count);
        QCOMPARE(page->scenes().first().key, first);
        QVERIFY(!page->scenes().first().label.isEmpty());
        QCOMPARE(page->replyHint(), hint);
        QCOMPARE(page->errorLine(), QString());
        QCOMPARE(page->level(), "normal");
        QVERIFY(!page->sceneOpen());
    }

    void withoutAnAccount_data() {
        QTest::addColumn<QByteArray>("token");
        QTest::newRow("no token") << QByteArray();
        QTest::newRow("unknown token (401)") << QByteArray("not-a-token-of-this-server");
    }

    // With no token, or a token the server answers with 401, the page is unpaired and lists no
    // scenes.
    void withoutAnAccount() {
        QFETCH(QByteArray, token);
        if (token.isEmpty())
            QCoro::waitFor(clearDeviceToken());
        else
            useToken(token);
        const auto page = openPage();
        QVERIFY(!page->paired());
        QVERIFY(page->scenes().isEmpty());

        // Paired again while the server cannot be reached: the error line, not the prompt.
        useToken(m_token);
        // A valid token with no server behind the address: the page counts as paired and shows the
        // error line.
        api::ApiClient::instance().setBaseUrl("http://127.0.0.1:9");
        QSignalSpy loaded(page.get(), &CoachPage::loaded);
        pairedNotifier().raise();
        QVERIFY(QTest::qWaitFor([&] { return loaded.count() > 0; }, 20000));
        QVERIFY(page->paired());
        QCOMPARE(page->errorLine(), "The coach needs a connection.");

        // Reached again, the list loads.
        api::ApiClient::instance().setBaseUrl(m_server.baseUrl());
        // The second pairing signal, now with the server reachable, loads the 8 "pt" scenes; the
        // spy's count has passed 1.
        pairedNotifier().raise();
        QVERIFY(QTest::qWaitFor([&] { return loaded.count() > 1; }, 20000));
        QVERIFY(page->paired());
        QCOMPARE(page->scenes().size(), 8);
    }

    void withoutAConnection() {
        // A valid token but no reachable server gives the error line and no scenes, not the
        // pairing prompt.
        api::ApiClient::instance().setBaseUrl("http://127.0.0.1:9");
        const auto page = openPage();
        QVERIFY(page->paired());
        QVERIFY(!page->loading());
        QVERIFY(page->scenes().isEmpty());
        QCOMPARE(page->errorLine(), "The coach needs a connection.");
    }

    void conversationWithCorrectionAndRecap() {
        const auto page = openPage();
        // Uses the reference server's scripted coach, which opens with one coach line.
        QVERIFY(openScene(*page, "cafe"));
        QVERIFY(page->sceneOpen());
        QCOMPARE(page->sceneLabel(), page->scenes().first().label);
        QCOMPARE(page->lines().size(), 1);
        QVERIFY(page->lines().first().fromCoach);
        QVERIFY(!page->lines().first().text.isEmpty());

        // Only spaces: nothing is sent and the field keeps them.
        page->setReply("   ");
        page->send();
        QVERIFY(!page->busy());
        QCOMPARE(page->reply(), "   ");
        QCOMPARE(page->lines().size(), 1);

        QSignalSpy scrolled(page.get(), &CoachPage::scrollToBottom);
        // The reply is trimmed before it is sent: the line shows no outer spaces and the field is
        // emptied.
        QVERIFY(say(*page, "  Queria uma bica, por favor.  "));
        QCOMPARE(page->reply(), QString());
        QVERIFY(say(*page, "Tem sorvete?"));
        QVERIFY(say(*page, "Quanto é?"));
        // Three exchanges with two scrolls each make 6.
        QCOMPARE(scrolled.count(), 6); // once for the learner's line, once for the coach's
        QCOMPARE(page->errorLine(), QString());

        const QList<CoachLine>& lines = page->lines();
        QCOMPARE(lines.size(), 7);
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(lines[i].fromCoach, i % 2 == 0);
        QCOMPARE(lines[1].text, "Queria uma bica, por favor.");
        QCOMPARE(lines[1].note, QString());
        QCOMPARE(lines[3].text, "Tem sorvete?");
        QVERIFY2(lines[3].note.contains("sorvete → gelado"), qPrintable(lines[3].note));
        QCOMPARE(lines[4].note, QString());
        QVERIFY2(lines[6].text.contains("dois euros e dez", Qt::CaseInsensitive), qPrintable(lines[6].text));
        QCOMPARE(lines[5].note, QString());

        // The recap gathers the correction and the learner's "bica".
        page->stop();
        QVERIFY(settles(*page));
        QVERIFY(!page->sceneOpen());
        QVERIFY2(page->recap().contains("sorvete → gelado") && page->recap().contains("bica"),
                 qPrintable(page->recap()));
        // The ended scene's lines stay until the next scene opens.
        QCOMPARE(page->lines().size(), 7);

        // A scene the server has already closed ends without a recap.
        QVERIFY(openScene(*page, "padaria"));
        QVERIFY(page->recap().isEmpty());
        QCOMPARE(page->lines().size(), 1);
        // The scene is stopped straight on the server, so the page's own stop finds it already
        // closed and shows "Scene closed." with no error.
        HttpClient http{m_server.baseUrl()};
        QCOMPARE(http.postJson("/api/coach", {{"stop", true}}, m_token).status, 200);
        page->stop();
        QVERIFY(settles(*page));
        QCOMPARE(page->recap(), "Scene closed.");
        QCOMPARE(page->errorLine(), QString());
    }

    // Every request of a scene carries the pace chosen before it opened, and the course.
    void requestsCarryPaceAndCourse() {
        // The message reply has empty text and only a note, and the recap is empty.
        ScriptedServer server(coachAnswers(ScriptedServer::answer(200, R"({"reply":"Olá","note":""})"),
                                           ScriptedServer::answer(200, R"({"reply":"","note":"x → y"})"),
                                           ScriptedServer::answer(200, R"({"recap":""})")));
        api::ApiClient::instance().setBaseUrl(server.url());
        const auto page = openPage();
        page->chooseLevel("slow");
        page->chooseLevel("fast"); // no such pace: nothing changes
        QCOMPARE(page->level(), "slow");
        QVERIFY(openScene(*page, "cafe"));
        // A pace chosen with the scene open is not sent with the next message; the message below
        // still carries "slow".
        page->chooseLevel("street"); // a pace chosen with the scene open waits for the next scene
        QVERIFY(say(*page, "x"));
        // An empty reply still makes a coach line.
        QCOMPARE(page->lines().size(), 3);
        // The coach line holds empty text and an empty note, while the note "x → y" goes on the
        // learner's line at index 1.
        QCOMPARE(page->lines().last(), (CoachLine{true, QString(), QString()}));
        QCOMPARE(page->lines().at(1).note, "x → y");

        const QList<ScriptedServer::Request> requests = coachRequests(server);
        // Three requests: the scene list, the start and the message; the start carries pace,
        // course and scene, and the message carries the device token header.
        QCOMPARE(requests.size(), 3);
        const QJsonObject start = QJsonDocument::fromJson(requests[1].body).object();
        const QJsonObject said = QJsonDocument::fromJson(requests[2].body).object();
        QCOMPARE(start.value("level").toString(), "slow");
        QCOMPARE(start.value("course").toString(), "pt");
        QCOMPARE(start.value("scenario").toString(), "cafe");
        QCOMPARE(said.value("message").toString(), "x");
        QCOMPARE(said.value("level").toString(), "slow");
        QCOMPARE(requests[2].headers.value("x-device-token"), m_token);
    }

    // A reply that comes once the user has gone to another page is kept, not spoken over it.
    void repliesAreSpokenOnlyWhileThePageIsShown() {
        ScriptedServer server(coachAnswers(ScriptedServer::answer(200, R"({"reply":"Bem-vindo","note":""})"),
                                           ScriptedServer::answer(200, R"({"reply":"Até já","note":""})"),
                                           ScriptedServer::answer(200, R"({"recap":""})")));
        api::ApiClient::instance().setBaseUrl(server.url());
        const auto page = openPage();
        // Collects the text of each /api/tts request, that is, each line the page spoke.
        const auto spoken = [&server] {
            QStringList texts;
            for (const ScriptedServer::Request& request : server.requests())
                if (request.target.startsWith("/api/tts"))
                    texts.append(QJsonDocument::fromJson(request.body).object().value("text").toString());
            return texts;
        };
        QVERIFY(openScene(*page, "cafe"));
        QTRY_COMPARE(spoken(), QStringList{"Bem-vindo"});
        page->setReply("Obrigado");
        page->send();
        // The page is hidden after sending but before the reply settles: the reply is added to the
        // lines but not spoken.
        page->setProperty("shown", false);
        QVERIFY(settles(*page));
        QCOMPARE(page->lines().last().text, "Até já");
        // Gives any late speech request time to arrive before the check.
        QTest::qWait(200);
        QCOMPARE(spoken(), QStringList{"Bem-vindo"});
    }

    // The scene ends while the microphone is still starting: the take is dropped once it has
    // started, and what the end said stays on the line.
    void aSceneEndingWhileTheMicrophoneStarts_data() {
        QTest::addColumn<bool>("startsWell");
        QTest::newRow("starts") << true;
        QTest::newRow("cannot start") << false;
    }

    void aSceneEndingWhileTheMicrophoneStarts() {
        // The held recorder is registered only here; the message reply is empty bytes, and the
        // stop gets 503 with an error text.
        QFETCH(bool, startsWell);
        PluginRegistry::instance().registerPlugin(QString::fromLatin1(plugin_names::audioRecording),
                                                  &m_recorder);
        m_recorder.startsWell = startsWell;
        ScriptedServer server(
            coachAnswers(ScriptedServer::answer(200, R"({"reply":"Olá","note":""})"), {},
                         ScriptedServer::answer(503, R"({"error":"The coach is resting"})")));
        api::ApiClient::instance().setBaseUrl(server.url());
        const auto page = openPage();
        QVERIFY(openScene(*page, "cafe"));
        // The tap leaves the page starting, because the recorder's start waits for released.
        page->micTapped();
        QVERIFY(page->starting());
        page->stop();
        QVERIFY(settles(*page));
        // The 503's error text is shown once the stop settles.
        QCOMPARE(page->errorLine(), "The coach is resting");
        QSignalSpy changed(page.get(), &CoachPage::changed);
        // Releasing the recorder ends the start in both rows: the page stops starting, does not
        // record, and keeps the error line.
        Q_EMIT m_recorder.released();
        QVERIFY(QTest::qWaitFor([&] { return !changed.isEmpty() && !page->recording(); }));
        QVERIFY(!page->starting());
        QCOMPARE(page->errorLine(), "The coach is resting");
    }

    // Answers of the wrong form and failures: busy always ends and the page stays usable.
    void failures_data() {
        QTest::addColumn<QByteArray>("opening");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("stillOpen");
        QTest::addColumn<QString>("error");
        const QByteArray ok = ScriptedServer::answer(200, R"({"reply":"Olá","note":""})");
        // A malformed or refused opening leaves no scene open; a failed message keeps the scene
        // open. A non-JSON reply is reported by its status alone.
        QTest::newRow("opening: reply not a text") << ScriptedServer::answer(200, R"({"reply":5})") << ok
                                                   << false << "The coach's answer could not be read.";
        QTest::newRow("opening: 404")
            << ScriptedServer::answer(404, R"({"error":"unknown scene"})") << ok << false << "unknown scene";
        QTest::newRow("reply: note not a text")
            << ok << ScriptedServer::answer(200, R"({"reply":"Sim","note":[1]})") << true
            << "The coach's answer could not be read.";
        QTest::newRow("reply: server error")
            << ok << ScriptedServer::answer(500, R"({"error":"The coach is out."})") << true
            << "The coach is out.";
        QTest::newRow("reply: not JSON")
            << ok << ScriptedServer::answer(502, "<html>", "text/html") << true << "HTTP 502";
    }

    void failures() {
        QFETCH(QByteArray, opening);
        QFETCH(QByteArray, answer);
        QFETCH(bool, stillOpen);
        QFETCH(QString, error);
        ScriptedServer server(
            coachAnswers(opening, answer, ScriptedServer::answer(200, R"({"recap":"Done"})")));
        api::ApiClient::instance().setBaseUrl(server.url());
        const auto page = openPage();
        // Index 0 is the only scene the scripted list holds.
        page->open(0);
        QVERIFY(settles(*page));
        if (page->sceneOpen())
            QVERIFY(say(*page, "Bom dia"));
        QCOMPARE(page->sceneOpen(), stillOpen);
        QCOMPARE(page->errorLine(), error);
        QVERIFY(!page->busy());
        if (stillOpen) {
            // The learner's line stays, nothing is retried, and the page goes on.
            QCOMPARE(page->lines().size(), 2);
            QCOMPARE(page->lines().last().text, "Bom dia");
            // Scene list, start and the one failed message: the message is not retried.
            QCOMPARE(coachRequests(server).size(), 3);
            page->stop();
            QVERIFY(settles(*page));
            QCOMPARE(page->recap(), "Done");
        } else {
            // Back on the picker, which opens the scene again.
            page->open(0);
            QVERIFY(page->busy());
            QVERIFY(settles(*page));
        }
    }

    void answersAfterThePageIsGoneAreDropped() {
        // Every request except the scene list is answered after 300 ms, so the start is still
        // pending when the page is destroyed.
        ScriptedServer server([](const ScriptedServer::Request& request) -> ScriptedServer::Reply {
            if (request.target.startsWith("/api/coach/scenarios"))
                return {
                    ScriptedServer::answer(200, R"({"scenarios":[{"key":"cafe","label":"C","open":"O"}]})")};
            return {ScriptedServer::answer(200, R"({"reply":"Olá"})"), 300};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        auto page = openPage();
        page->open(0);
        QVERIFY(page->busy());
        page.reset();
        // Waits past the delay so the late reply arrives with no page to take it; only the list
        // and the start requests were made.
        QTest::qWait(500);
        QCOMPARE(coachRequests(server).size(), 2);
    }
};

QTEST_MAIN(TestCoachPage)
#include "tst_coach_page.moc"
