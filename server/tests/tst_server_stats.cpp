// Statistics and unit progress after a scripted review history over two days, checked against
// figures worked out by hand. The fixture marks six Portuguese cards as A2 words.

#include "support/http_client.h"
#include "support/server_process.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

class ServerStatsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void totals();
    void forecast_countsOverdueForToday();
    void byExercise_andRetention();
    void weakest_listsLapsedCards();
    void readiness();
    void units_countStartedAndLearnedPerUnit();

private:
    QTemporaryDir m_dir;
    ServerProcess m_server;
    HttpClient m_http{QString()};
    QByteArray m_token;
    QJsonObject m_stats;
};

// Day 0 (2025-03-17 10:00 UTC) and day 3:
//   olá        easy                                  S 15.69         learned
//   obrigado   good; day 3 again (a lapse)           S 1.06, due in 10 min
//   sim        again (listen); day 3 good, easy      S 10.37         learned, due in 10 days
//   não        hard (listen); day 3 good (listen)    S 6.985         not learned, due in 7 days
//   bom dia    hard (meaning → word)                 S 1.18, due day 1: overdue on day 3
// Own card "gato" added on day 3, not answered.
void ServerStatsTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(m_server.start(m_dir.path(), "2025-03-17T10:00:00Z"));
    m_http.setBaseUrl(m_server.baseUrl());
    m_token = m_http.createAccount("pt");
    m_http.answer(m_token, "pt-basics-ola", 4, "app_term_trans");
    m_http.answer(m_token, "pt-basics-obrigado", 3, "app_term_trans");
    m_http.answer(m_token, "pt-basics-sim", 1, "app_listen");
    m_http.answer(m_token, "pt-basics-nao", 2, "app_listen");
    m_http.answer(m_token, "pt-basics-bom-dia", 2, "app_trans_term");
    m_http.setBaseUrl(QString());
    QVERIFY(m_server.stop());

    QVERIFY(m_server.start(m_dir.path(), "2025-03-20T10:00:00Z"));
    m_http.setBaseUrl(m_server.baseUrl());
    m_http.answer(m_token, "pt-basics-obrigado", 1, "app_term_trans");
    m_http.answer(m_token, "pt-basics-nao", 3, "app_listen");
    m_http.answer(m_token, "pt-basics-sim", 3, "app_listen");
    m_http.answer(m_token, "pt-basics-sim", 4, "app_listen");
    m_http.postJson("/api/mine", {{"term", "gato"}, {"trans", "cat"}, {"course", "pt"}}, m_token);
    const Reply stats = m_http.get("/api/stats", m_token);
    QCOMPARE(stats.status, 200);
    m_stats = stats.json;
}

void ServerStatsTest::cleanupTestCase() {
    QVERIFY(m_server.stop());
}

void ServerStatsTest::totals() {
    const QJsonObject expected{{"pt_words", 27}, {"en_words", 0}, {"drills", 0},
                               {"learned", 2},   {"due_now", 1},  {"answers", 9}};
    QCOMPARE(m_stats.value("totals").toObject(), expected);
}

void ServerStatsTest::forecast_countsOverdueForToday() {
    const QJsonArray forecast = m_stats.value("forecast").toArray();
    QCOMPARE(forecast.size(), 14);
    QList<int> counts;
    for (const auto& day : forecast)
        counts << day.toObject().value("n").toInt();
    // Today: "bom dia" (overdue) and "obrigado" (in 10 minutes); "não" on the 27th, "sim" on
    // the 30th, "olá" on 2 April.
    QCOMPARE(counts, QList<int>({2, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1}));
    QCOMPARE(forecast.first().toObject().value("day").toString(), "2025-03-20");
    QCOMPARE(forecast.last().toObject().value("day").toString(), "2025-04-02");
}

void ServerStatsTest::byExercise_andRetention() {
    const QJsonArray expected{
        QJsonObject{{"exercise", "app_listen"}, {"n", 5}, {"pct", 80}},     // 4 of 5 recalled
        QJsonObject{{"exercise", "app_term_trans"}, {"n", 3}, {"pct", 67}}, // 2 of 3
        QJsonObject{{"exercise", "app_trans_term"}, {"n", 1}, {"pct", 100}},
    };
    QCOMPARE(m_stats.value("by_exercise").toArray(), expected);
    // Answers at least a day after the previous one: obrigado (failed), não, sim: 2 of 3.
    QCOMPARE(m_stats.value("retention_30d").toInt(), 67);
}

void ServerStatsTest::weakest_listsLapsedCards() {
    // "sim" failed only while new, which is no lapse.
    const QJsonArray expected{QJsonObject{
        {"id", "pt-basics-obrigado"}, {"lapses", 1}, {"term", "obrigado"}, {"trans", "thank you"}}};
    QCOMPARE(m_stats.value("weakest").toArray(), expected);
}

void ServerStatsTest::readiness() {
    // 2 of 6 A2 words learned: 33%; listening 4 of 5 right: 80%; overall (33 + 80) / 2 = 56.5.
    const QJsonObject ciple = m_stats.value("ciple").toObject();
    QCOMPARE(ciple.value("vocabulary").toInt(), 33);
    QCOMPARE(ciple.value("listening").toInt(), 80);
    QVERIFY(ciple.value("grammar").isNull());
    QVERIFY(ciple.value("production").isNull());
    QCOMPARE(ciple.value("overall").toInt(), 57);
    QCOMPARE(ciple.value("words_learned").toInt(), 2);
    QCOMPARE(ciple.value("words_target").toInt(), 6);
}

void ServerStatsTest::units_countStartedAndLearnedPerUnit() {
    const QJsonArray expected{
        QJsonObject{{"unit", "basics"}, {"total", 12}, {"started", 5}, {"learned", 2}},
        QJsonObject{{"unit", "verbos"}, {"total", 2}, {"started", 0}, {"learned", 0}},
        QJsonObject{{"unit", "comida"}, {"total", 12}, {"started", 0}, {"learned", 0}},
        QJsonObject{{"unit", "mine"}, {"total", 1}, {"started", 0}, {"learned", 0}},
    };
    QCOMPARE(m_http.get("/api/units?course=pt", m_token).json.value("units").toArray(), expected);
    QCOMPARE(m_http.get("/api/units?course=en", m_token).json.value("units").toArray().size(), 1);
}

QTEST_GUILESS_MAIN(ServerStatsTest)
#include "tst_server_stats.moc"
