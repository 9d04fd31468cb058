// Kills the server at random moments while a client answers cards, round after round, the
// client re-sending each answer whose reply it did not get, as the app does. Every answer
// must end up in the log exactly once: none lost, none counted twice.

#include "support/http_client.h"
#include "support/server_process.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

namespace {

constexpr int kRounds = 25;
const QStringList kCards{"pt-basics-ola", "pt-basics-sim", "pt-basics-nao", "pt-comida-pao",
                         "pt-verbos-falar"};

} // namespace

class ServerCrashTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedServer_recordsEachAnswerOnce() {
        QTemporaryDir dir;
        ServerProcess server;
        QVERIFY2(server.start(dir.path()), server.output().constData());
        HttpClient http(server.baseUrl());
        const QByteArray token = http.createAccount();
        QVERIFY(!token.isEmpty());
        auto* random = QRandomGenerator::global();

        int sent = 0;
        int kills = 0;
        int resent = 0;
        int alreadyRecorded = 0;
        std::optional<QJsonObject> unacknowledged;
        for (int round = 0; round < kRounds; ++round) {
            QTimer::singleShot(int(random->bounded(5, 150)), [&] {
                server.kill();
                ++kills;
            });
            // Answers until the server goes away; the answer then in flight may or may not be stored.
            while (true) {
                QJsonObject answer = unacknowledged.value_or(
                    QJsonObject{{"card_id", kCards[sent % kCards.size()]},
                                {"grade", 1 + sent % 4},
                                {"exercise", "app_term_trans"},
                                {"answer_id", QUuid::createUuid().toString(QUuid::WithoutBraces)}});
                if (!unacknowledged)
                    ++sent;
                const Reply reply = http.postJson("/api/answer", answer, token);
                if (reply.status != 200) {
                    QCOMPARE(reply.status, 0); // only the kill may stop an answer
                    unacknowledged = answer;
                    break;
                }
                unacknowledged.reset();
            }
            QTRY_COMPARE_WITH_TIMEOUT(kills, round + 1, 10000);

            QVERIFY2(server.start(dir.path()), server.output().constData());
            http.setBaseUrl(server.baseUrl());
            const int before = http.get("/api/progress", token).json.value("answers").toInt(-1);
            const Reply again = http.postJson("/api/answer", *unacknowledged, token);
            QCOMPARE(again.status, 200);
            ++resent;
            if (http.get("/api/progress", token).json.value("answers").toInt(-1) == before)
                ++alreadyRecorded;
            unacknowledged.reset();
        }
        const int logged = http.get("/api/progress", token).json.value("answers").toInt(-1);
        QVERIFY(server.stop());
        qInfo("rounds %d, kills %d, answers %d, re-sent %d (already recorded %d), logged %d, duplicates %d",
              kRounds, kills, sent, resent, alreadyRecorded, logged, logged - sent);
        QCOMPARE(logged, sent);
    }
};

QTEST_GUILESS_MAIN(ServerCrashTest)
#include "tst_server_crash.moc"
