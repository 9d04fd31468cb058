// Review scheduling over HTTP: which card comes next, the daily allowance of new cards, the
// FSRS state after a sequence of grades (figures worked out by hand from the published
// formulas), and a restart that keeps everything. Days pass by restarting the server with its
// clock pinned later (--now), on the same data folder.

#include "support/http_client.h"
#include "support/server_process.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <array>

namespace {

const QDateTime kT0 = QDateTime::fromString("2025-03-17T10:00:00Z", Qt::ISODate);

QString at(qint64 seconds) {
    return kT0.addSecs(seconds).toString(Qt::ISODate);
}

constexpr qint64 kMinute = 60;
constexpr qint64 kDay = 86400;

} // namespace

class ServerReviewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fsrsState_followsPublishedFormulas();
    void fsrsState_hardAndEasy();
    void next_givesDueCardsBeforeNewOnes();
    void next_givesOwnCardsFirstAmongNew();
    void next_stopsAfterTwentyNewCardsADay();
    void restart_keepsAccountsCardIdsAndReviews();
    void answersSentTogether_areEachRecordedOnce();

private:
    // (Re)starts the server on the test's data folder with its clock at T0 + `seconds`.
    void startAt(qint64 seconds);
    // Answers and checks the resulting state against hand-worked figures.
    void expectAnswer(const QString& card, int grade, double stability, double difficulty,
                      const QString& due);
    QString nextId(const QString& course = QStringLiteral("pt"));

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ServerProcess> m_server;
    HttpClient m_http{QString()};
    QByteArray m_token;
};

void ServerReviewTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    startAt(0);
    m_token = m_http.createAccount("pt");
    QVERIFY(!m_token.isEmpty());
}

void ServerReviewTest::cleanup() {
    if (m_server)
        QVERIFY(m_server->stop());
    m_server.reset();
}

void ServerReviewTest::startAt(qint64 seconds) {
    m_http.setBaseUrl(QString()); // an idle connection would hold up the server's stop
    if (m_server)
        QVERIFY(m_server->stop());
    m_server = std::make_unique<ServerProcess>();
    QVERIFY2(m_server->start(m_dir->path(), at(seconds)), m_server->output().constData());
    m_http.setBaseUrl(m_server->baseUrl());
}

void ServerReviewTest::expectAnswer(const QString& card, int grade, double stability, double difficulty,
                                    const QString& due) {
    const QJsonObject reply = m_http.answer(m_token, card, grade);
    QVERIFY2(qAbs(reply.value("stability").toDouble() - stability) < 1e-4,
             qPrintable(QString::number(reply.value("stability").toDouble(), 'f', 6)));
    QVERIFY2(qAbs(reply.value("difficulty").toDouble() - difficulty) < 1e-4,
             qPrintable(QString::number(reply.value("difficulty").toDouble(), 'f', 6)));
    QCOMPARE(reply.value("due").toString(), due);
}

QString ServerReviewTest::nextId(const QString& course) {
    return m_http.get("/api/next?course=" + course, m_token)
        .json.value("card")
        .toObject()
        .value("id")
        .toString();
}

// FSRS-5 with default weights w0..w18 and 90% retention (interval = stability, whole days):
//   first answer:  S = w[G-1], D = w4 - e^(w5 (G-1)) + 1
//   same day:      S' = S e^(w17 (G - 3 + w18))
//   recall:        S' = S (1 + e^w8 (11 - D) S^-w9 (e^(w10 (1 - R)) - 1) [w15 if hard] [w16 if easy])
//   lapse:         S' = min(w11 D^-w12 ((S + 1)^w13 - 1) e^(w14 (1 - R)), S e^(w17 (w18 - 2)))
//   R = (1 + 19/81 t / S)^-0.5;  D' = w7 D0(4) + (1 - w7)(D - w6 (G - 3)(10 - D) / 9)
// "Again" brings a card back after 10 minutes.
void ServerReviewTest::fsrsState_followsPublishedFormulas() {
    const QString card = "pt-basics-ola";
    // New, good: S = w2 = 3.173, D = 7.1949 - e^1.069 + 1 = 5.282434, due in 3 days.
    expectAnswer(card, 3, 3.173, 5.282434, "2025-03-20T10:00:00Z");
    // Three days on, good: R = (1 + 19/81 * 3/3.173)^-0.5 = 0.904719; S = 10.738926, due in 11 days.
    startAt(3 * kDay);
    expectAnswer(card, 3, 10.738926, 5.272968, "2025-03-31T10:00:00Z");
    // Same day, again: S = 10.738926 e^(0.51655 (-2 + 0.6621)) = 5.380508; back in 10 minutes.
    expectAnswer(card, 1, 5.380508, 6.790568, "2025-03-20T10:10:00Z");
    // Ten minutes on, good (same day): S = 5.380508 e^(0.51655 * 0.6621) = 7.574525, due in 8 days.
    startAt(3 * kDay + 10 * kMinute);
    expectAnswer(card, 3, 7.574525, 6.774164, "2025-03-28T10:10:00Z");
    // Five days on, again: the lapse formula (1.635894) is below the same-day cap (3.795);
    // D rises to 7.799911.
    startAt(8 * kDay + 10 * kMinute);
    expectAnswer(card, 1, 1.635894, 7.799911, "2025-03-25T10:20:00Z");
    // One day on, hard: recall with the hard penalty w15.
    startAt(9 * kDay + 10 * kMinute);
    expectAnswer(card, 2, 2.001991, 8.134223, "2025-03-28T10:10:00Z");
    // Two days on, easy: recall with the easy bonus w16.
    startAt(11 * kDay + 10 * kMinute);
    expectAnswer(card, 4, 9.944100, 7.810278, "2025-04-07T10:10:00Z");
}

void ServerReviewTest::fsrsState_hardAndEasy() {
    const QString card = "pt-comida-pao";
    // New, easy: S = w3 = 15.69105, D = D0(4) = 3.224502, due in 16 days.
    expectAnswer(card, 4, 15.69105, 3.224502, "2025-04-02T10:00:00Z");
    startAt(20 * kDay);
    expectAnswer(card, 2, 28.393979, 4.318882, "2025-05-04T10:00:00Z");
    startAt(36 * kDay);
    expectAnswer(card, 3, 66.178835, 4.313848, "2025-06-27T10:00:00Z");
}

void ServerReviewTest::next_givesDueCardsBeforeNewOnes() {
    const Reply first = m_http.get("/api/next?course=pt", m_token);
    QCOMPARE(first.json.value("card").toObject().value("id").toString(), "pt-basics-ola");
    QCOMPARE(first.json.value("isNew"), QJsonValue(true));
    // Asking again without answering gives the same card.
    QCOMPARE(nextId(), "pt-basics-ola");

    m_http.answer(m_token, "pt-basics-ola", 1); // back in 10 minutes
    m_http.answer(m_token, "pt-basics-sim", 3); // out of deck order; due in 3 days
    QCOMPARE(nextId(), "pt-basics-obrigado");   // nothing due: the next new card in deck order

    startAt(11 * kMinute);
    const Reply due = m_http.get("/api/next?course=pt", m_token);
    QCOMPARE(due.json.value("card").toObject().value("id").toString(), "pt-basics-ola");
    QCOMPARE(due.json.value("isNew"), QJsonValue(false));

    startAt(4 * kDay); // both due: the one due earlier first
    QCOMPARE(nextId(), "pt-basics-ola");
    m_http.answer(m_token, "pt-basics-ola", 3);
    QCOMPARE(nextId(), "pt-basics-sim");
}

void ServerReviewTest::next_givesOwnCardsFirstAmongNew() {
    const QString id =
        m_http.postJson("/api/mine", {{"term", "gato"}, {"trans", "cat"}, {"course", "pt"}}, m_token)
            .json.value("id")
            .toString();
    const Reply next = m_http.get("/api/next?course=pt", m_token);
    QCOMPARE(next.json.value("card").toObject().value("id").toString(), id);
    QCOMPARE(next.json.value("card").toObject().value("unit").toString(), "mine");
    QCOMPARE(next.json.value("isNew"), QJsonValue(true));
    m_http.answer(m_token, id, 3);
    QCOMPARE(nextId(), "pt-basics-ola");
    QCOMPARE(nextId("en"), "en-glue-however"); // own cards stay in their course
}

void ServerReviewTest::next_stopsAfterTwentyNewCardsADay() {
    QStringList seen;
    for (int i = 0; i < 20; ++i) {
        const QString id = nextId();
        QVERIFY(!id.isEmpty() && !seen.contains(id));
        seen << id;
        QVERIFY(m_http.answer(m_token, id, 3).contains("due"));
    }
    const Reply done = m_http.get("/api/next?course=pt", m_token);
    QCOMPARE(done.status, 200);
    QVERIFY(done.json.value("card").isNull());
    QCOMPARE(done.json.value("isNew"), QJsonValue(false));
    QVERIFY(!nextId("en").isEmpty()); // the allowance is per course

    startAt(kDay + 1); // a new day; the first cards (good: 3 days) are not due yet
    const Reply tomorrow = m_http.get("/api/next?course=pt", m_token);
    QCOMPARE(tomorrow.json.value("isNew"), QJsonValue(true));
    QVERIFY(!seen.contains(tomorrow.json.value("card").toObject().value("id").toString()));
}

void ServerReviewTest::restart_keepsAccountsCardIdsAndReviews() {
    const QString own =
        m_http.postJson("/api/mine", {{"term", "gato"}, {"trans", "cat"}, {"course", "pt"}}, m_token)
            .json.value("id")
            .toString();
    m_http.answer(m_token, "pt-basics-ola", 3);
    m_http.answer(m_token, own, 1);
    const QByteArray deckBefore = m_http.get("/api/deck?course=pt", m_token).body;
    const QJsonObject statsBefore = m_http.get("/api/stats", m_token).json;

    startAt(0);
    QCOMPARE(m_http.get("/api/progress", m_token).status, 200);
    QCOMPARE(m_http.get("/api/deck?course=pt", m_token).body, deckBefore);
    QCOMPARE(m_http.get("/api/stats", m_token).json, statsBefore);
    QCOMPARE(statsBefore.value("totals").toObject().value("answers").toInt(), 2);
    // The schedule survived too: the failed own card comes back after its 10 minutes.
    startAt(10 * kMinute);
    QCOMPARE(nextId(), own);
}

// Answers that arrive together share a commit: each must still be stored once, and copies of
// one answer racing each other must all get the first copy's outcome.
void ServerReviewTest::answersSentTogether_areEachRecordedOnce() {
    constexpr int kClients = 8;
    constexpr int kRounds = 15;
    const QStringList cards{"pt-basics-ola", "pt-basics-sim", "pt-basics-nao", "pt-comida-pao"};
    std::array<std::vector<QJsonObject>, kClients> copies; // each client's reply to every shared answer
    std::array<int, kClients> failures{};
    std::vector<std::unique_ptr<QThread>> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back(QThread::create([&, c] {
            HttpClient http(m_server->baseUrl());
            for (int round = 0; round < kRounds; ++round) {
                const QJsonObject own{{"card_id", cards[(c + round) % cards.size()]},
                                      {"grade", 1 + (c + round) % 4},
                                      {"exercise", "app_term_trans"},
                                      {"answer_id", QString("own-%1-%2").arg(c).arg(round)}};
                const QJsonObject shared{{"card_id", cards[round % cards.size()]},
                                         {"grade", 3},
                                         {"exercise", "app_term_trans"},
                                         {"answer_id", QString("shared-%1").arg(round)}};
                if (http.postJson("/api/answer", own, m_token).status != 200)
                    ++failures[c];
                const Reply copy = http.postJson("/api/answer", shared, m_token);
                if (copy.status != 200)
                    ++failures[c];
                copies[c].push_back(copy.json);
            }
        }));
        clients.back()->start();
    }
    for (auto& client : clients)
        QVERIFY(client->wait(120000));

    QCOMPARE(failures, (std::array<int, kClients>{}));
    for (int c = 1; c < kClients; ++c)
        QCOMPARE(copies[c], copies[0]);
    const int logged = m_http.get("/api/progress", m_token).json.value("answers").toInt(-1);
    QCOMPARE(logged, kClients * kRounds + kRounds);
}

QTEST_GUILESS_MAIN(ServerReviewTest)
#include "tst_server_review.moc"
