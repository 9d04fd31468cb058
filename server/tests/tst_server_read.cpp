// The reader's analysis against the real server on the fixture content: each word's lemma and
// its standing in the account's schedule, the counts, without a token, and the daily limit, also
// across a restart.

#include "support/http_client.h"
#include "support/server_process.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kText = QStringLiteral("O amigo come pão em casas com uma bicicleta e uma mesa.");

} // namespace

// Shares one server, data folder and scheduled account across the slots; only the last two cases
// make their own account, and the last its own server as well.
class ServerReadTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The server is started once here, and the base URL is only known after that, so the client is
    // built here rather than as a plain member.
    void initTestCase() {
        QVERIFY(m_data.isValid());
        QVERIFY(m_server.start(m_data.path()));
        m_http = std::make_unique<HttpClient>(m_server.baseUrl());
        m_token = m_http->createAccount();
        m_http->answer(m_token, "pt-basics-casa", 4);  // a first "easy": 15.7 days, learned
        m_http->answer(m_token, "pt-basics-amigo", 3); // a first "good": 3.2 days, started
        // An own card for "mesa" is what statuses expects as in_deck without audio.
        QCOMPARE(
            m_http->postJson("/api/mine", {{"term", "mesa"}, {"trans", "table"}, {"course", "pt"}}, m_token)
                .status,
            200);
    }

    // Each row takes a surface form from kText, the lemma it should map to, its expected status,
    // and whether its audio field should end in ".wav".
    void statuses_data() {
        QTest::addColumn<QString>("surface");
        QTest::addColumn<QString>("lemma");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("audio");
        QTest::newRow("learned card, plural") << "casas"
                                              << "casa"
                                              << "known" << true;
        QTest::newRow("started card") << "amigo"
                                      << "amigo"
                                      << "in_deck" << true;
        QTest::newRow("course card never seen") << "pão"
                                                << "pão"
                                                << "in_deck" << true;
        QTest::newRow("own card") << "mesa"
                                  << "mesa"
                                  << "in_deck" << false;
        QTest::newRow("no card, a verb form") << "come"
                                              << "comer"
                                              << "new" << false;
        QTest::newRow("no card") << "bicicleta"
                                 << "bicicleta"
                                 << "new" << false;
    }
    // Every row posts the whole sentence again and checks only the word whose surface matches the
    // row's.
    void statuses() {
        QFETCH(QString, surface);
        QFETCH(QString, lemma);
        QFETCH(QString, status);
        QFETCH(bool, audio);
        const Reply reply = m_http->postJson("/api/read", {{"text", kText}}, m_token);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.json.value("text").toString(), kText);
        const QJsonObject word = objectWhere(reply.json.value("words").toArray(), "surface", surface);
        QCOMPARE(word.value("lemma").toString(), lemma);
        QCOMPARE(word.value("status").toString(), status);
        // Every word must carry a gloss, new ones included.
        QVERIFY(!word.value("gloss").toString().isEmpty());
        QCOMPARE(word.value("audio").toString().endsWith(".wav"), audio);
    }

    void counts_sumTheDistinctWords() {
        const Reply reply = m_http->postJson("/api/read", {{"text", kText}}, m_token);
        QCOMPARE(reply.status, 200);
        const QJsonArray words = reply.json.value("words").toArray();
        QCOMPARE(words.size(), 11); // "uma" twice, the full stop not a word
        // Tallying the per-word statuses checks that the word list agrees with the counts object,
        // not only that the counts look right.
        QMap<QString, int> tally;
        for (const auto& word : words)
            ++tally[word.toObject().value("status").toString()];
        const QJsonObject counts = reply.json.value("counts").toObject();
        // Worked: known is casas (1); in_deck is amigo, pão and mesa (3); new is O, come, em, com,
        // uma, bicicleta and e (7); 1 + 3 + 7 = 11.
        QCOMPARE(counts.value("known").toInt(), 1);
        QCOMPARE(counts.value("in_deck").toInt(), 3);
        QCOMPARE(counts.value("new").toInt(), 7);
        QCOMPARE(tally.value("known"), 1);
        QCOMPARE(tally.value("in_deck"), 3);
    }

    // With no token there is no schedule to look words up in, but lemmatisation still applies.
    void withoutToken_everyWordIsNew() {
        const Reply reply = m_http->postJson("/api/read", {{"text", kText}});
        QCOMPARE(reply.status, 200);
        for (const auto& word : reply.json.value("words").toArray())
            QCOMPARE(word.toObject().value("status").toString(), QStringLiteral("new"));
        QCOMPARE(
            objectWhere(reply.json.value("words").toArray(), "surface", "casas").value("lemma").toString(),
            QStringLiteral("casa"));
        QCOMPARE(reply.json.value("counts").toObject().value("new").toInt(), 11);
    }

    // A token the server does not know is refused, whereas no token at all is read as anonymous.
    void unknownToken_gets401() {
        const Reply reply = m_http->postJson("/api/read", {{"text", kText}}, "no-such-token");
        QCOMPARE(reply.status, 401);
        QVERIFY(!reply.json.value("error").toString().isEmpty());
    }

    void badTexts_get400_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no text") << QByteArray("{}");
        QTest::newRow("blank") << QByteArray(R"({"text":" "})");
        QTest::newRow("not a text") << QByteArray(R"({"text":["a"]})");
        // One character over the limit that twentyThousandCharacters_areRead shows is accepted.
        QTest::newRow("20,001 characters") << QByteArray(R"({"text":")" + QByteArray(20001, 'a') + R"("})");
    }
    void badTexts_get400() {
        QFETCH(QByteArray, body);
        // The raw post sends each body as given, so wrong JSON shapes reach the server unchanged.
        const Reply reply = m_http->post("/api/read", body, m_token);
        QCOMPARE(reply.status, 400);
        QVERIFY(!reply.error().isEmpty());
    }

    void twentyThousandCharacters_areRead() {
        // Worked: "casa " (5 characters) times 4000 is exactly 20,000 characters, all one distinct
        // word.
        const Reply reply =
            m_http->postJson("/api/read", {{"text", QString("casa ").repeated(4000)}}, m_token);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.json.value("words").toArray().size(), 1);
    }

    // Last: it spends the day's texts of a fresh account. Each account has its own 50.
    void fiftyFirstTextOfTheDay_gets429() {
        // A fresh account keeps m_token's own allowance intact for the final check that another
        // account is unaffected.
        const QByteArray token = m_http->createAccount();
        for (int i = 1; i <= 50; ++i)
            QCOMPARE(m_http->postJson("/api/read", {{"text", "Olá"}}, token).status, 200);
        const Reply refused = m_http->postJson("/api/read", {{"text", "Olá"}}, token);
        QCOMPARE(refused.status, 429);
        QVERIFY(refused.error().contains("50"));
        QCOMPARE(m_http->postJson("/api/read", {{"text", "Olá"}}, m_token).status, 200);
    }

    // The day's counts, per account and per address, are kept across a restart; a new day starts afresh.
    void dailyLimit_outlivesRestart() {
        // Its own folder, server and limit of 2, so the shared server's counts and clock are
        // untouched.
        QTemporaryDir data;
        ServerProcess server;
        const QStringList limitOfTwo{"--read-limit", "2"};
        QVERIFY(server.start(data.path(), "2025-03-17T10:00:00Z", limitOfTwo));
        HttpClient http(server.baseUrl());
        const QByteArray token = http.createAccount();
        // The empty token stands for an anonymous caller, who is counted by address rather than by
        // account.
        for (const QByteArray& caller : {token, QByteArray()})
            for (int i = 0; i < 2; ++i)
                QCOMPARE(http.postJson("/api/read", {{"text", "Olá"}}, caller).status, 200);

        QVERIFY(server.stop());
        // 23:59 is still the same UTC day, so both allowances, already spent, must stay spent
        // after the restart.
        QVERIFY(server.start(data.path(), "2025-03-17T23:59:00Z", limitOfTwo));
        http.setBaseUrl(server.baseUrl());
        QCOMPARE(http.postJson("/api/read", {{"text", "Olá"}}, token).status, 429);
        QCOMPARE(http.postJson("/api/read", {{"text", "Olá"}}).status, 429);

        QVERIFY(server.stop());
        // 00:01 the next day: both callers start afresh.
        QVERIFY(server.start(data.path(), "2025-03-18T00:01:00Z", limitOfTwo));
        http.setBaseUrl(server.baseUrl());
        QCOMPARE(http.postJson("/api/read", {{"text", "Olá"}}, token).status, 200);
        QCOMPARE(http.postJson("/api/read", {{"text", "Olá"}}).status, 200);
        QVERIFY(server.stop());
    }

private:
    QTemporaryDir m_data;
    ServerProcess m_server;
    std::unique_ptr<HttpClient> m_http;
    // The account carrying the schedule set up in initTestCase.
    QByteArray m_token;
};

QTEST_GUILESS_MAIN(ServerReadTest)
#include "tst_server_read.moc"
