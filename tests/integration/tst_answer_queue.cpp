#include "data/api/api_client.h"
#include "data/api/api_exception.h"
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
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace tovira;
using tovira::test::ScriptedServer;

namespace {

// Waiting on a task that throws never returns: catch inside the task. -1 stands for "queued",
// 1 for "sent", anything else is the status of the ApiException.
QCoro::Task<int> submit(QString id, int grade, QString exercise) {
    try {
        co_return (co_await submitAnswer(id, grade, exercise)) ? 1 : -1;
    } catch (const api::ApiException& e) {
        co_return e.status();
    }
}

QJsonArray queueFile(const QString& dir) {
    return QJsonDocument::fromJson(test::readFile(dir + "/tv_queue.json")).array();
}

QByteArray answerBody(const ScriptedServer::Request& request) {
    return request.body;
}

} // namespace

class TestAnswerQueue : public QObject {
    Q_OBJECT
    QString m_dir;

    void queueAnswers(const QStringList& ids) {
        QJsonArray queue;
        for (const QString& id : ids)
            queue.append(QJsonObject{
                {"card_id", id}, {"grade", 3}, {"exercise", "app"}, {"at", "2026-03-01T10:00:00.000"}});
        test::writeFile(m_dir + "/tv_queue.json", QJsonDocument(queue).toJson());
        resetAnswerQueueForTests();
    }

    static QStringList sentIds(const ScriptedServer& server) {
        QStringList ids;
        for (const auto& request : server.requests())
            ids.append(QJsonDocument::fromJson(request.body).object().value("card_id").toString());
        return ids;
    }

private Q_SLOTS:
    void initTestCase() { test::useRealKeyring(this); }

    void init() {
        m_dir = test::freshAppData();
        resetAnswerQueueForTests();
        resetLocalDueForTests();
        deckCache().clear();
        QCoro::waitFor(setDeviceToken(QStringLiteral("paired-device")));
    }

    void cleanupTestCase() { QCoro::waitFor(clearDeviceToken()); }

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
        QVERIFY(deck->size() >= 4);

        QCOMPARE(QCoro::waitFor(submit(deck->at(0).id, 3, "app")), 1);

        QVERIFY(server->stop());
        const QStringList exercises{"app_term_trans", "app_trans_term", "app_listen"};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(QCoro::waitFor(submit(deck->at(i + 1).id, i + 1, exercises[i])), -1);
        QCOMPARE(pendingAnswers()->size(), 3);
        const QJsonArray queued = queueFile(m_dir);
        QCOMPARE(queued.size(), 3);
        QCOMPARE(queued[1].toObject().value("card_id").toString(), deck->at(2).id);
        QCOMPARE(queued[1].toObject().value("grade").toInt(), 2);
        QVERIFY(parseDueTime(queued[1].toObject().value("at").toString()));
        QVERIFY(localDue().contains(deck->at(3).id));

        server = std::make_unique<ServerProcess>();
        QVERIFY(server->start(data.path()));
        api::ApiClient::instance().setBaseUrl(server->baseUrl());
        QCOMPARE(QCoro::waitFor(flushQueue()), 3);
        QVERIFY(pendingAnswers()->isEmpty());
        QCOMPARE(queueFile(m_dir), QJsonArray());

        http.setBaseUrl(server->baseUrl());
        const QJsonObject stats = http.get("/api/stats", token).json;
        QCOMPARE(stats.value("totals").toObject().value("answers").toInt(), 4);
        for (const QJsonValue& result : stats.value("by_exercise").toArray())
            QCOMPARE(result.toObject().value("n").toInt(), 1);
        QCOMPARE(stats.value("by_exercise").toArray().size(), 4);
    }

    void queuedAnswersGoFirstInOrder() {
        queueAnswers({"a", "b"});
        ScriptedServer server(
            [](const auto&) { return ScriptedServer::Reply{ScriptedServer::answer(200, "{}")}; });
        api::ApiClient::instance().setBaseUrl(server.url());
        QCOMPARE(QCoro::waitFor(submit("c", 4, "app_listen")), 1);
        QCOMPARE(sentIds(server), QStringList({"a", "b", "c"}));
        const QJsonObject last = QJsonDocument::fromJson(answerBody(server.requests().last())).object();
        QCOMPARE(last, QJsonObject({{"card_id", "c"}, {"grade", 4}, {"exercise", "app_listen"}}));
        QVERIFY(pendingAnswers()->isEmpty());
    }

    void aRefusedAnswerStopsTheFlush() {
        queueAnswers({"a", "b", "c"});
        ScriptedServer server([](const ScriptedServer::Request& request) {
            const bool refuse = request.body.contains("\"b\"");
            return ScriptedServer::Reply{ScriptedServer::answer(refuse ? 500 : 200, "{}")};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        QCOMPARE(QCoro::waitFor(flushQueue()), 1);
        QCOMPARE(sentIds(server), QStringList({"a", "b"}));
        QCOMPARE(pendingAnswers()->size(), 2);
        QCOMPARE(pendingAnswers()->first().cardId, "b");
        QCOMPARE(queueFile(m_dir).size(), 2);
    }

    void anUnpairedAnswerIsNeverQueued_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("403") << 403;
    }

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

    void withoutATokenNothingIsQueued() {
        QCoro::waitFor(clearDeviceToken());
        api::ApiClient::instance().setBaseUrl("http://127.0.0.1:9");
        QCOMPARE(QCoro::waitFor(submit("a", 3, "app")), 401);
        QVERIFY(pendingAnswers()->isEmpty());
    }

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

    void anUnwritableQueueKeepsItsAnswersForTheRun() {
        api::ApiClient::instance().setBaseUrl("http://127.0.0.1:9");
        QDir(m_dir).mkdir("tv_queue.json");
        QCOMPARE(QCoro::waitFor(submit("a", 3, "app")), -1);
        QCOMPARE(pendingAnswers()->size(), 1);
        QDir(m_dir).rmdir("tv_queue.json");
        QCOMPARE(QCoro::waitFor(submit("b", 3, "app")), -1);
        QCOMPARE(queueFile(m_dir).size(), 2);
    }

    void malformedQueueElementsAreSkipped() {
        test::writeFile(
            m_dir + "/tv_queue.json",
            R"([{"card_id":"a"}, 7, {"grade":2}, {"card_id":"b","grade":1.9,"exercise":null,"at":5}])");
        const AnswerQueue queue = pendingAnswers();
        QCOMPARE(queue->size(), 2);
        QCOMPARE(queue->at(0), (PendingAnswer{"a", 3, "app", ""}));
        QCOMPARE(queue->at(1), (PendingAnswer{"b", 1, "app", ""}));
    }
};

QTEST_GUILESS_MAIN(TestAnswerQueue)
#include "tst_answer_queue.moc"
