#include "data/store/device_token.h"
#include "platform/plugin_registry.h"
#include "plugins/keychain/keychain_storage.h"
#include "scripted_server.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace tovira;
using tovira::test::ScriptedServer;

// Kills a flushing app at random moments, round after round, and checks that no answer is ever
// lost, none is sent twice except the one in flight at a kill, the server (which records each
// answer id once, as the reference server does) never counts one twice, and the queue file
// always parses.
class TestQueueCrash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedFlushesLoseNothing() {
        QTemporaryDir home;
        const QString service =
            QStringLiteral("Tovira crash test %1").arg(QCoreApplication::applicationPid());
        PluginRegistry::instance().registerPlugin(plugin_names::secureStorage,
                                                  new host::KeychainStorage(service, this));
        QCoro::waitFor(setDeviceToken(QStringLiteral("crash-device")));

        // Answers after a short, varying pause, so that kills land before, during and after sends.
        auto* random = QRandomGenerator::global();
        ScriptedServer server([&](const auto&) {
            return ScriptedServer::Reply{ScriptedServer::answer(200, R"({"due":"x"})"),
                                         int(random->bounded(8))};
        });

        const QString dataDir = home.path() + "/tovira-queue-child";
        QDir().mkpath(dataDir);
        const QString queuePath = dataDir + "/tv_queue.json";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", home.path());

        QStringList queued;
        int rounds = 0;
        int kills = 0;
        for (; rounds < 60; ++rounds) {
            // New answers join the end of whatever the last run left in the file.
            QFile file(queuePath);
            QJsonArray queue;
            if (file.open(QIODevice::ReadOnly)) {
                const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
                QVERIFY2(doc.isArray(), "the queue file must always parse");
                queue = doc.array();
                file.close();
            }
            for (int i = 0; i < 4; ++i) {
                const QString id = QStringLiteral("r%1-%2").arg(rounds).arg(i);
                queued.append(id);
                queue.append(QJsonObject{{"card_id", id},
                                         {"grade", 3},
                                         {"exercise", "app"},
                                         {"at", ""},
                                         {"answer_id", "answer-" + id}});
            }
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QJsonDocument(queue).toJson());
            file.close();

            QProcess child;
            child.setProcessEnvironment(env);
            child.start(QStringLiteral(QUEUE_CHILD), {server.url(), service});
            QVERIFY(child.waitForStarted());
            QTest::qWait(int(random->bounded(5, 120)));
            if (child.state() == QProcess::Running) {
                child.kill();
                ++kills;
            }
            QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 10000);
        }

        // One last run to the end sends whatever is left.
        QProcess last;
        last.setProcessEnvironment(env);
        last.start(QStringLiteral(QUEUE_CHILD), {server.url(), service});
        QTRY_VERIFY_WITH_TIMEOUT(last.state() == QProcess::NotRunning, 30000);
        QCOMPARE(last.exitCode(), 0);
        QFile file(queuePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(file.readAll()).array().size(), 0);

        QHash<QString, int> received;
        QHash<QString, int> reviews; // what the server recorded: each answer id once
        QSet<QString> answerIds;
        QStringList order;
        for (const auto& request : server.requests()) {
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            const QString id = body.value("card_id").toString();
            if (!received.contains(id))
                order.append(id);
            ++received[id];
            const QString answerId = body.value("answer_id").toString();
            QVERIFY2(!answerId.isEmpty(), qPrintable("sent without its id: " + id));
            if (!answerIds.contains(answerId)) {
                answerIds.insert(answerId);
                ++reviews[id];
            }
        }
        int resent = 0;
        int duplicates = 0;
        for (const QString& id : queued) {
            QVERIFY2(received.value(id) >= 1, qPrintable("lost: " + id));
            resent += received.value(id) - 1;
            duplicates += reviews.value(id) - 1;
        }
        // Each kill can repeat at most the one answer it caught in flight (the same answer may be
        // caught by several kills in a row); the repeat carries the same id, so the server counts
        // every answer once.
        QVERIFY(resent <= kills);
        QCOMPARE(duplicates, 0);
        QCOMPARE(order, queued); // first arrivals keep the order the answers were given
        qInfo("rounds %d, kills %d, answers %lld, requests %lld, sent again %d, duplicate reviews %d", rounds,
              kills, qsizetype(queued.size()), qsizetype(server.requests().size()), resent, duplicates);
        QCoro::waitFor(clearDeviceToken());
    }
};

QTEST_GUILESS_MAIN(TestQueueCrash)
#include "tst_queue_crash.moc"
