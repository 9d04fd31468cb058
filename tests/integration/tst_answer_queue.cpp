/*
 * Tests the answer queue: how submitAnswer and flushQueue send answers, keep unsent ones in
 * tv_queue.json, move refused ones into tv_refused.json, and tie each answer to the device token
 * it was made under. Most tests script the server's replies with ScriptedServer; one runs the
 * reference server process and stops it midway to force answers into the queue. init() gives each
 * test an empty app data folder, reset queue, schedule and deck cache, and a stored token, while
 * the real keyring is registered once for the whole case. Queue and cursor files written by hand
 * stand for what an earlier run left behind.
 */
#include "data/api/api_client.h"
#include "data/api/api_exception.h"
#include "data/ordered_json.h"
#include "data/store/answer_queue.h"
#include "data/store/deck_cache.h"
#include "data/store/device_token.h"
#include "data/store/review_schedule.h"
#include "data/store/settings.h"
#include "platform/plugin_registry.h"
#include "real_keyring.h"
#include "scripted_server.h"
#include "support/http_client.h"
#include "support/server_process.h"
#include "test_env.h"

#include <QCoroTask>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

using namespace tovira;
using tovira::test::ScriptedServer;

namespace {

// Waiting on a task that throws never returns: catch inside the task. -1 stands for "queued",
// 1 for "sent", anything else is the status of the ApiException.
QCoro::Task<int> submit(QString id, int grade, QString exercise) {
    // The bool from submitAnswer becomes 1 when the answer was sent and -1 when it was queued.
    try {
        co_return (co_await submitAnswer(id, grade, exercise)) ? 1 : -1;
    } catch (const api::ApiException& e) {
        // Only ApiException is caught, and its status is returned, for example 401 when no token
        // is stored.
        co_return e.status();
    }
}

// Reads the queue straight from disk; an absent or unparsable file gives an empty array.
QJsonArray queueFile(const QString& dir) {
    return QJsonDocument::fromJson(test::readFile(dir + "/tv_queue.json")).array();
}

// The JSON object a POST carried in its body.
QJsonObject sentJson(const ScriptedServer::Request& request) {
    return QJsonDocument::fromJson(request.body).object();
}

// Wraps setDeviceToken in a task that a test can start from a timer or wait on.
QCoro::Task<> storeToken(QString token) {
    co_await setDeviceToken(token);
}

} // namespace

// m_dir is the app data folder that init() makes fresh for each test function.
class TestAnswerQueue : public QObject {
    Q_OBJECT
    QString m_dir;

    // A queue file as an earlier run left it; each id may carry ":<token>" for the token it was
    // made under.
    void queueAnswers(const QStringList& ids) {
        QJsonArray queue;
        for (const QString& entry : ids) {
            // An entry such as "a1:token-A" gives card a1, answer id id-a1 and token-A's
            // fingerprint; a bare "old" gets no token_fp. The fixed answer ids let tests match
            // what was sent.
            const QString id = entry.section(':', 0, 0);
            QJsonObject answer{
                {"card_id", id}, {"grade", 3}, {"exercise", "app"}, {"at", "2026-03-01T10:00:00.000"}};
            answer.insert("answer_id", "id-" + id);
            if (entry.contains(':'))
                answer.insert("token_fp", tokenFingerprint(entry.section(':', 1)));
            queue.append(answer);
        }
        test::writeFile(m_dir + "/tv_queue.json", QJsonDocument(queue).toJson());
        // Resets the queue state so the hand-written file is what the code under test starts from.
        resetAnswerQueueForTests();
    }

    QStringList queuedIds() const {
        QStringList ids;
        for (const QJsonValue& answer : queueFile(m_dir))
            ids.append(answer.toObject().value("card_id").toString());
        return ids;
    }

    // Card ids of the POST requests, in the order the server got them; other methods are left out.
    static QStringList sentIds(const ScriptedServer& server) {
        QStringList ids;
        for (const auto& request : server.requests())
            if (request.method == "POST")
                ids.append(sentJson(request).value("card_id").toString());
        return ids;
    }

private Q_SLOTS:
    void initTestCase() { test::useRealKeyring(this); }

    void init() {
        m_dir = test::freshAppData();
        resetAnswerQueueForTests();
        resetLocalDueForTests();
        deckCache().clear();
        // Every test starts paired under a token; tests that need another pairing, or none, change
        // it themselves.
        QCoro::waitFor(setDeviceToken(QStringLiteral("paired-device")));
    }

    // Leaves no token for this test's service in the system keyring once the case is done.
    void cleanupTestCase() { QCoro::waitFor(clearDeviceToken()); }

    // Against the real server: one answer is sent online, three are queued while the server is
    // stopped, and all three are flushed to a server restarted on the same data folder, whose
    // stats must then count four answers, one per exercise.
    void offlineAnswersReachTheReferenceServerOnceEach() {
        QTemporaryDir data;
        auto server = std::make_unique<ServerProcess>();
        QVERIFY(server->start(data.path()));
        HttpClient http(server->baseUrl());
        const QByteArray token = http.createAccount("pt");
        QCoro::waitFor(setDeviceToken(QString::fromUtf8(token)));
        api::ApiClient::instance().setBaseUrl(server->baseUrl());
        settingsNotifier().set(Settings{});
        QCoro::waitFor(syncDecks());
        const Deck deck = loadCachedDeck("pt");
        // At least four cards are needed: one sent online and three queued.
        QVERIFY(deck->size() >= 4);

        QCOMPARE(QCoro::waitFor(submit(deck->at(0).id, 3, "app")), 1);

        // With the server stopped, each submit below lands in the queue and returns -1.
        QVERIFY(server->stop());
        const QStringList exercises{"app_term_trans", "app_trans_term", "app_listen"};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(QCoro::waitFor(submit(deck->at(i + 1).id, i + 1, exercises[i])), -1);
        QCOMPARE(pendingAnswers()->size(), 3);
        const QJsonArray queued = queueFile(m_dir);
        QCOMPARE(queued.size(), 3);
        // The second queued entry is card 2 with grade i+1 = 2, and its time stamp parses.
        QCOMPARE(queued[1].toObject().value("card_id").toString(), deck->at(2).id);
        QCOMPARE(queued[1].toObject().value("grade").toInt(), 2);
        QVERIFY(parseDueTime(queued[1].toObject().value("at").toString()));
        // The local schedule moves for a queued answer as well.
        QVERIFY(localDue().contains(deck->at(3).id));

        server = std::make_unique<ServerProcess>();
        QVERIFY(server->start(data.path()));
        api::ApiClient::instance().setBaseUrl(server->baseUrl());
        // The flush reports three sent and leaves the queue empty both in memory and on disk.
        QCOMPARE(QCoro::waitFor(flushQueue()), 3);
        QVERIFY(pendingAnswers()->isEmpty());
        QCOMPARE(queueFile(m_dir), QJsonArray());

        http.setBaseUrl(server->baseUrl());
        const QJsonObject stats = http.get("/api/stats", token).json;
        // Four answers in all, and one per exercise, show that no answer was counted twice.
        QCOMPARE(stats.value("totals").toObject().value("answers").toInt(), 4);
        for (const QJsonValue& result : stats.value("by_exercise").toArray())
            QCOMPARE(result.toObject().value("n").toInt(), 1);
        QCOMPARE(stats.value("by_exercise").toArray().size(), 4);
    }

    // Two answers left by an earlier run go out before the new one, in file order and with their
    // stored answer ids; the new one gets a fresh UUID.
    void queuedAnswersGoFirstInOrder() {
        queueAnswers({"a", "b"});
        ScriptedServer server(
            [](const auto&) { return ScriptedServer::Reply{ScriptedServer::answer(200, "{}")}; });
        api::ApiClient::instance().setBaseUrl(server.url());
        QCOMPARE(QCoro::waitFor(submit("c", 4, "app_listen")), 1);
        QCOMPARE(sentIds(server), QStringList({"a", "b", "c"}));
        QCOMPARE(sentJson(server.requests().first()).value("answer_id").toString(), "id-a");
        QJsonObject last = sentJson(server.requests().last());
        QVERIFY(!QUuid::fromString(last.take("answer_id").toString()).isNull());
        // With answer_id taken out, the body holds exactly these three keys, so the queue's time
        // stamp is not part of a live send.
        QCOMPARE(last, QJsonObject({{"card_id", "c"}, {"grade", 4}, {"exercise", "app_listen"}}));
        QVERIFY(pendingAnswers()->isEmpty());
    }

    // The server answers the queue's second answer, b, with a status; a, c and the rest with 200.
    void whatTheServerSaysOfOneAnswer_data() {
        // reply is what b gets; sent is the count flushQueue reports; left lists the card ids
        // still queued afterwards; refused says whether b is set aside.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<bool>("refused");
        const QByteArray redirect = "Location: /api/elsewhere\r\nContent-Length: 0\r\n\r\n";
        // Redirects: a is sent and the flush stops at b, so b and c stay queued and c is never
        // tried.
        for (int status : {301, 302, 303, 307})
            QTest::addRow("%d redirect", status)
                << "HTTP/1.1 " + QByteArray::number(status) + " Moved\r\n" + redirect << 1
                << QStringList{"b", "c"} << false;
        // Timeouts, rate limits and server errors likewise leave b and everything after it queued.
        for (int status : {408, 429, 500, 503})
            QTest::addRow("%d stays queued", status) << ScriptedServer::answer(status, R"({"error":"later"})")
                                                     << 1 << QStringList{"b", "c"} << false;
        // A cut-off answer: the headers never finish, and the server closes the connection after
        // these bytes.
        QTest::newRow("no answer") << QByteArray("HTTP/1.1 200 OK\r\nContent-Le") << 1
                                   << QStringList{"b", "c"} << false;
        // For these client errors b leaves the queue for tv_refused.json and the flush goes on to
        // c, so two are sent and nothing is left.
        for (int status : {400, 404, 409, 410, 422})
            QTest::addRow("%d is refused", status)
                << ScriptedServer::answer(status, R"({"error":"No such card"})") << 2 << QStringList{}
                << true;
    }

    void whatTheServerSaysOfOneAnswer() {
        QFETCH(QByteArray, reply);
        QFETCH(int, sent);
        QFETCH(QStringList, left);
        QFETCH(bool, refused);
        queueAnswers({"a", "b", "c"});
        bool accept = false;
        // Only POSTs of b get the scripted reply, and only until accept is set; every other
        // request gets 200.
        ScriptedServer server([&](const ScriptedServer::Request& request) {
            if (!accept && request.method == "POST" && sentJson(request).value("card_id") == "b")
                return ScriptedServer::Reply{reply, 0, !reply.contains("\r\n\r\n")};
            return ScriptedServer::Reply{ScriptedServer::answer(200, "{}")};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        QSignalSpy refusals(&refusalNotifier(), &RefusalNotifier::refused);

        QCOMPARE(QCoro::waitFor(flushQueue()), sent);
        // The network layer may send a request again when the connection closes before any answer.
        QStringList ids = sentIds(server);
        ids.removeDuplicates();
        QCOMPARE(ids, (refused ? QStringList{"a", "b", "c"} : QStringList{"a", "b"}));
        // Each request was a POST with a card id; following a Location header would add a request
        // that sentIds does not count.
        QCOMPARE(server.requests().size(), sentIds(server).size()); // a redirect is never followed
        QCOMPARE(queuedIds(), left);
        // No cursor file is left once a flush has finished.
        QVERIFY(!QFile::exists(m_dir + "/tv_queue_sent.json"));

        const QJsonArray kept = QJsonDocument::fromJson(test::readFile(m_dir + "/tv_refused.json")).array();
        QCOMPARE(kept.size(), refused ? 1 : 0);
        QCOMPARE(refusals.size(), refused ? 1 : 0);
        if (refused) {
            // The refused signal's first argument is 1 here, with b the one answer set aside.
            QCOMPARE(refusals.first().first().toInt(), 1);
            const QJsonObject answer = kept.first().toObject();
            QCOMPARE(answer.value("card_id").toString(), "b");
            QCOMPARE(answer.value("answer_id").toString(), "id-b");
            QCOMPARE(answer.value("error").toString(), "No such card");
            // The refused entry keeps b's card and answer ids, the server's error text and a time
            // of refusal that parses.
            QVERIFY(parseDueTime(answer.value("refused_at").toString()));
            // Never sent again.
            queueAnswers({"d"});
            // The next flush sends only d: b is no longer queued and no second refusal is
            // signalled.
            QCOMPARE(QCoro::waitFor(flushQueue()), 1);
            QCOMPARE(sentIds(server).last(), "d");
            QCOMPARE(refusals.size(), 1);
        } else {
            // Retried with the same id, so a server that had recorded it can tell the repeat.
            accept = true;
            QCOMPARE(QCoro::waitFor(flushQueue()), 2);
            QCOMPARE(sentIds(server).last(), "c");
            // At least twice: once for the status row and once accepted, more when the cut row
            // made the network layer send b again.
            QVERIFY(sentIds(server).count("b") >= 2);
            for (const auto& request : server.requests())
                if (sentJson(request).value("card_id") == "b")
                    QCOMPARE(sentJson(request).value("answer_id").toString(), "id-b");
            QCOMPARE(queuedIds(), QStringList());
        }
    }

    // An answer marked with a token goes out only under that token; answers without a mark go with
    // whichever token is current.
    void answersFollowTheirToken() {
        // Made under A, under B, and before answers recorded their token.
        queueAnswers({"a1:token-A", "b1:token-B", "old", "a2:token-A"});
        ScriptedServer server(
            [](const auto&) { return ScriptedServer::Reply{ScriptedServer::answer(200, "{}")}; });
        api::ApiClient::instance().setBaseUrl(server.url());

        QCoro::waitFor(storeToken("token-B"));
        // Under B, b1 and the unmarked old are sent, and both answers marked A stay queued.
        QCOMPARE(QCoro::waitFor(flushQueue()), 2);
        QCOMPARE(sentIds(server), QStringList({"b1", "old"}));
        QCOMPARE(queuedIds(), QStringList({"a1", "a2"}));
        for (const auto& request : server.requests())
            QCOMPARE(request.headers.value("x-device-token"), "token-B");

        // A new answer, sent at once, carries B's mark while it waits.
        api::ApiClient::instance().setBaseUrl("http://127.0.0.1:9");
        QCOMPARE(QCoro::waitFor(submit("b2", 3, "app")), -1);
        const QJsonObject waiting = queueFile(m_dir).last().toObject();
        QCOMPARE(waiting.value("token_fp").toString(), tokenFingerprint("token-B"));
        // The mark is the first 16 hex characters of the SHA-256 of the token.
        QCOMPARE(tokenFingerprint("token-B"),
                 QCryptographicHash::hash("token-B", QCryptographicHash::Sha256).toHex().left(16));
        // The keys in their documented order, then the answer's id and its token's mark.
        const auto written = parseOrdered(test::readFile(m_dir + "/tv_queue.json"));
        QVERIFY(written && written->is_array());
        QStringList keys;
        for (const auto& [key, value] : written->back().items())
            keys.append(QString::fromStdString(key));
        QCOMPARE(keys, QStringList({"card_id", "grade", "exercise", "at", "answer_id", "token_fp"}));
        // The file never holds the token itself, only its mark.
        QVERIFY(!test::readFile(m_dir + "/tv_queue.json").contains("token-B"));

        api::ApiClient::instance().setBaseUrl(server.url());
        QCoro::waitFor(storeToken("token-A"));
        // Back under A, a1 and a2 are sent with A's token, while b2, marked B, waits.
        QCOMPARE(QCoro::waitFor(flushQueue()), 2);
        QCOMPARE(sentIds(server), QStringList({"b1", "old", "a1", "a2"}));
        QCOMPARE(server.requests().last().headers.value("x-device-token"), "token-A");
        QCOMPARE(queuedIds(), QStringList({"b2"}));
    }

    // Paired again while answers are on their way: none of them, nor the answer just given,
    // goes to the newly paired account; they wait with the old token's mark.
    void answersGivenBeforeAPairingStayWithTheirToken() {
        queueAnswers({"q1:token-A", "q2:token-A"});
        QCoro::waitFor(storeToken("token-A"));
        // Every reply is delayed by 400 ms, so the token change at 150 ms lands while q1's reply
        // is still pending.
        ScriptedServer server([](const auto&) {
            return ScriptedServer::Reply{ScriptedServer::answer(200, "{}"), 400};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        // Pairs again under B partway through the flush that the submit starts.
        QTimer::singleShot(150, [] { (void)storeToken("token-B"); });

        // n1 is queued rather than sent, and q2 is not tried after the token changed; the checks
        // below confirm both keep A's mark.
        QCOMPARE(QCoro::waitFor(submit("n1", 3, "app")), -1);
        QCOMPARE(sentIds(server), QStringList({"q1"}));
        QCOMPARE(server.requests().first().headers.value("x-device-token"), "token-A");
        QCOMPARE(queuedIds(), QStringList({"q2", "n1"}));
        for (const QJsonValue& answer : queueFile(m_dir))
            QCOMPARE(answer.toObject().value("token_fp").toString(), tokenFingerprint("token-A"));
    }

    // Answers given before the device was paired again wait until the user sends them to the
    // account paired now or drops them; either waits for a running flush.
    void answersOfAnEarlierPairingWaitForTheUser() {
        queueAnswers({"a1:token-A", "b1:token-B", "old", "a2:token-A"});
        // With no token stored, nothing can be adopted and no answer counts as current or earlier.
        QCoro::waitFor(clearDeviceToken());
        QCOMPARE(QCoro::waitFor(adoptEarlierAnswers()), 0);
        const QueuedByPairing unpaired = QCoro::waitFor(queuedByPairing());
        QCOMPARE(std::pair(unpaired.current, unpaired.earlier), std::pair(0, 0));

        QCoro::waitFor(storeToken("token-B"));
        const QueuedByPairing paired = QCoro::waitFor(queuedByPairing());
        // Under B, b1 and old are current (2), while a1 and a2 are earlier (2).
        QCOMPARE(std::pair(paired.current, paired.earlier), std::pair(2, 2));
        // Each reply waits 100 ms, so the discard is asked for while the flush is still running.
        ScriptedServer server([](const auto&) {
            return ScriptedServer::Reply{ScriptedServer::answer(200, "{}"), 100};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        int sent = -1;
        int dropped = -1;
        auto flush = [](int& out) -> QCoro::Task<> { out = co_await flushQueue(); };
        auto drop = [](int& out) -> QCoro::Task<> { out = co_await discardEarlierAnswers(); };
        // Both tasks start without being waited on; QTRY_VERIFY turns the event loop until each
        // has set its result.
        [[maybe_unused]] auto flushing = flush(sent);
        [[maybe_unused]] auto dropping = drop(dropped);
        QTRY_VERIFY(sent >= 0 && dropped >= 0);
        QCOMPARE(sent, 2);
        QCOMPARE(dropped, 2);
        // The flush sent B's two answers, and the discard dropped A's two without sending them.
        QCOMPARE(sentIds(server), QStringList({"b1", "old"}));
        QCOMPARE(queuedIds(), QStringList());

        queueAnswers({"a1:token-A", "c1:token-C", "b2:token-B"});
        // Adopting takes a1 and c1, marked with tokens other than B, into the current pairing, and
        // all three then go out under B.
        QCOMPARE(QCoro::waitFor(adoptEarlierAnswers()), 2);
        const QueuedByPairing adopted = QCoro::waitFor(queuedByPairing());
        QCOMPARE(std::pair(adopted.current, adopted.earlier), std::pair(3, 0));
        QCOMPARE(QCoro::waitFor(flushQueue()), 3);
        QCOMPARE(sentIds(server), QStringList({"b1", "old", "a1", "c1", "b2"}));
        for (const auto& request : server.requests())
            QCOMPARE(request.headers.value("x-device-token"), "token-B");
    }

    // A flush killed before its end leaves the queue file as it found it and a cursor naming the
    // last answer it was done with; the next run drops what that flush had done.
    void aCursorLeftByAKilledFlush_data() {
        QTest::addColumn<QByteArray>("cursor");
        QTest::addColumn<QStringList>("left");
        const QByteArray a = tokenFingerprint("token-A").toLatin1();
        // A cursor through id-b1 under A marks a1 and the unmarked b1 as done, leaving c1 and c2.
        QTest::newRow("through the second")
            << "{\"through\":\"id-b1\",\"token_fp\":\"" + a + "\"}" << QStringList{"c1", "c2"};
        // Through id-c2 under A: a flush under A had skipped c1, marked C, so c1 alone is left.
        QTest::newRow("skipping another token's answers")
            << "{\"through\":\"id-c2\",\"token_fp\":\"" + a + "\"}" << QStringList{"c1"};
        // A cursor naming an id not in the queue is ignored, and all four answers stay.
        QTest::newRow("an answer no longer queued")
            << QByteArray(R"({"through":"id-gone","token_fp":"x"})") << QStringList{"a1", "b1", "c1", "c2"};
        // A cursor that does not parse is ignored as well.
        QTest::newRow("unreadable") << QByteArray(R"({"through":)") << QStringList{"a1", "b1", "c1", "c2"};
    }

    void aCursorLeftByAKilledFlush() {
        QFETCH(QByteArray, cursor);
        QFETCH(QStringList, left);
        queueAnswers({"a1:token-A", "b1", "c1:token-C", "c2:token-A"});
        test::writeFile(m_dir + "/tv_queue_sent.json", cursor);
        QStringList ids;
        // Reading the queue applies the cursor: the file is rewritten to match and the cursor file
        // removed.
        for (const PendingAnswer& answer : *pendingAnswers())
            ids.append(answer.cardId);
        QCOMPARE(ids, left);
        QCOMPARE(queuedIds(), left);
        QVERIFY(!QFile::exists(m_dir + "/tv_queue_sent.json"));
    }

    void anUnpairedAnswerIsNeverQueued_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("403") << 403;
    }

    // A 401 or 403 reaches the caller as its status, and the answer is not queued.
    void anUnpairedAnswerIsNeverQueued() {
        QFETCH(int, status);
        ScriptedServer server([&](const auto&) {
            return ScriptedServer::Reply{ScriptedServer::answer(status, R"({"error":"unknown device"})")};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        QCOMPARE(QCoro::waitFor(submit("a", 1, "app")), status);
        QVERIFY(pendingAnswers()->isEmpty());
        QVERIFY(localDue().contains("a")); // the local schedule moved all the same
    }

    // Without a token the submit fails with 401 although no server answers at that address, and
    // nothing is queued.
    void withoutATokenNothingIsQueued() {
        QCoro::waitFor(clearDeviceToken());
        api::ApiClient::instance().setBaseUrl("http://127.0.0.1:9");
        QCOMPARE(QCoro::waitFor(submit("a", 3, "app")), 401);
        QVERIFY(pendingAnswers()->isEmpty());
    }

    // Two flushes started together share the three answers between them, each sent once and in
    // order.
    void flushesNeverInterleave() {
        queueAnswers({"a", "b", "c"});
        ScriptedServer server([](const auto&) {
            return ScriptedServer::Reply{ScriptedServer::answer(200, "{}"), 30};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        int first = -1;
        int second = -1;
        auto run = [](int& out) -> QCoro::Task<> { out = co_await flushQueue(); };
        [[maybe_unused]] auto a = run(first);
        [[maybe_unused]] auto b = run(second);
        QTRY_VERIFY(first >= 0 && second >= 0);
        QCOMPARE(first + second, 3);
        QCOMPARE(sentIds(server), QStringList({"a", "b", "c"}));
    }

    // A folder in the queue file's place makes the write fail; the answer stays in memory, and
    // once the folder is gone the next write saves both.
    void anUnwritableQueueKeepsItsAnswersForTheRun() {
        api::ApiClient::instance().setBaseUrl("http://127.0.0.1:9");
        QDir(m_dir).mkdir("tv_queue.json");
        QCOMPARE(QCoro::waitFor(submit("a", 3, "app")), -1);
        QCOMPARE(pendingAnswers()->size(), 1);
        QDir(m_dir).rmdir("tv_queue.json");
        QCOMPARE(QCoro::waitFor(submit("b", 3, "app")), -1);
        QCOMPARE(queueFile(m_dir).size(), 2);
    }

    // The 7 and the entry without a card id are skipped; the two kept entries take defaults where
    // a field is missing or of the wrong type.
    void malformedQueueElementsAreSkipped() {
        const QByteArray file =
            R"([{"card_id":"a"}, 7, {"grade":2}, {"card_id":"b","grade":1.9,"exercise":null,"at":5}])";
        test::writeFile(m_dir + "/tv_queue.json", file);
        const AnswerQueue queue = pendingAnswers();
        QCOMPARE(queue->size(), 2);
        // Answers written before answers had ids get theirs, and keep them in the file.
        QVERIFY(!QUuid::fromString(queue->at(0).answerId).isNull());
        QCOMPARE(queue->at(0), (PendingAnswer{"a", 3, "app", "", queue->at(0).answerId, ""}));
        // A grade of 1.9 becomes 1, and a null exercise and a numeric time fall back to app and an
        // empty time.
        QCOMPARE(queue->at(1), (PendingAnswer{"b", 1, "app", "", queue->at(1).answerId, ""}));
        QCOMPARE(queueFile(m_dir)[1].toObject().value("answer_id").toString(), queue->at(1).answerId);
        // What could not be read is kept, for the user to mend by hand.
        QCOMPARE(test::readFile(m_dir + "/tv_queue.json.corrupt"), file);
    }

    void queueFilesOfAnotherShapeAreKeptAside_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("queue") << "tv_queue.json";
        QTest::newRow("refused answers") << "tv_refused.json";
    }

    // A file holding one object rather than an array is moved aside unchanged to a .corrupt file,
    // whichever of the two files it is.
    void queueFilesOfAnotherShapeAreKeptAside() {
        QFETCH(QString, name);
        // A hand edit took the brackets away.
        const QByteArray file = R"({"card_id":"c1","grade":2,"exercise":"app","answer_id":"a1"})";
        test::writeFile(m_dir + "/" + name, file);
        resetAnswerQueueForTests();
        // One answer queued offline, then refused: both files are written.
        api::ApiClient::instance().setBaseUrl("http://127.0.0.1:9");
        QCOMPARE(QCoro::waitFor(submit("b", 3, "app")), -1);
        ScriptedServer server([](const ScriptedServer::Request&) {
            return ScriptedServer::Reply{ScriptedServer::answer(404, R"({"error":"No such card"})")};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        QCoro::waitFor(flushQueue());
        // Only b is sent: the object in a misshapen queue file is not read as an answer.
        QCOMPARE(sentIds(server), QStringList{"b"});
        QCOMPARE(test::readFile(m_dir + "/" + name + ".corrupt"), file);
    }
};

// Runs the case under a QCoreApplication, whose event loop drives the sockets, timers and
// coroutines that the tests wait on.
QTEST_GUILESS_MAIN(TestAnswerQueue)
#include "tst_answer_queue.moc"
