// The translate call against the real server on the built language data: the direction it
// detects, every pair of pt, en and ru, and the checker of a learner's Portuguese (Brazilian
// usage, spellings from before the agreement, misspellings, the register).

#include "support/http_client.h"
#include "support/server_process.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

class ServerTranslateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each test class starts its own server on a fresh temporary data directory.
    void initTestCase() {
        QVERIFY(m_data.isValid());
        QVERIFY(m_server.start(m_data.path()));
        // The client waits for the started server, since only then is its base URL known.
        m_http = std::make_unique<HttpClient>(m_server.baseUrl());
    }

    // Each row gives the text, the direction sent (empty means the field is left out), the
    // direction the server must report, and a word the translation must contain in any case.
    void directions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("answered");
        QTest::addColumn<QString>("expected");
        QTest::newRow("auto pt") << "Eu quero um café, por favor."
                                 << ""
                                 << "pt->en"
                                 << "coffee";
        // "Auto" sent explicitly must detect just as an omitted direction does; here English is
        // sent to Portuguese.
        QTest::newRow("auto en") << "I would like a coffee, please."
                                 << "Auto"
                                 << "en->pt"
                                 << "café";
        // Russian with no direction is answered as ru->pt, so detection gives Russian input a
        // Portuguese target.
        QTest::newRow("auto ru") << "Я хочу кофе"
                                 << ""
                                 << "ru->pt"
                                 << "eu";
        QTest::newRow("pt->en") << "A casa é bonita."
                                << "pt->en"
                                << "pt->en"
                                << "house";
        QTest::newRow("en->pt") << "The house is beautiful."
                                << "en->pt"
                                << "en->pt"
                                << "casa";
        QTest::newRow("pt->ru") << "Eu quero um café."
                                << "pt->ru"
                                << "pt->ru"
                                << "кофе";
        QTest::newRow("ru->pt") << "кофе"
                                << "ru->pt"
                                << "ru->pt"
                                << "café";
        QTest::newRow("en->ru") << "coffee"
                                << "en->ru"
                                << "en->ru"
                                << "кофе";
        QTest::newRow("ru->en") << "кофе"
                                << "ru->en"
                                << "ru->en"
                                << "coffee";
    }
    void directions() {
        QFETCH(QString, text);
        QFETCH(QString, direction);
        QFETCH(QString, answered);
        QFETCH(QString, expected);
        QJsonObject body{{"text", text}, {"ui", "en"}};
        // An empty direction leaves the field out of the body entirely, unlike "Auto", which is
        // sent.
        if (!direction.isEmpty())
            body["direction"] = direction;
        const Reply reply = m_http->postJson("/api/translate", body);
        QCOMPARE(reply.status, 200);
        // The server must echo the submitted text unchanged as source.
        QCOMPARE(reply.json.value("source").toString(), text);
        QCOMPARE(reply.json.value("direction").toString(), answered);
        QVERIFY2(reply.json.value("translation").toString().contains(expected, Qt::CaseInsensitive),
                 qPrintable(reply.json.value("translation").toString()));
        // Without an engine for Russian the answer says it is a gloss, word by word.
        QCOMPARE(reply.json.value("note").toString().contains("word-by-word"), answered.contains("ru"));
    }

    // Each row gives a learner's sentence, the wrong text as reported, its replacement, the reason
    // string, and the whole sentence with every change made.
    void learnersPortuguese_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("corrected");
        QTest::newRow("Brazilian word") << "Apanhei o ônibus para o trabalho."
                                        << "ônibus"
                                        << "autocarro"
                                        << "Brazilian usage"
                                        << "Apanhei o autocarro para o trabalho.";
        QTest::newRow("Brazilian phrase, capitalised") << "Café da manhã às oito."
                                                       << "Café da manhã"
                                                       << "Pequeno-almoço"
                                                       << "Brazilian usage"
                                                       << "Pequeno-almoço às oito.";
        // "no" must become "na" because "casa de banho" is feminine, so the reported span takes in
        // the contraction and not only the noun.
        QTest::newRow("Brazilian word, contraction re-agreed") << "Ele está no banheiro."
                                                               << "no banheiro"
                                                               << "na casa de banho"
                                                               << "Brazilian usage"
                                                               << "Ele está na casa de banho.";
        // Only the capitalised "A geladeira" is the reported wrong text. Yet the corrected
        // sentence also turns the lower-case "a geladeira" into "o frigorífico", and each keeps
        // its own capitalisation.
        QTest::newRow("Brazilian word, article re-agreed, capitalised")
            << "A geladeira? Abri a geladeira."
            << "A geladeira"
            << "O frigorífico"
            << "Brazilian usage"
            << "O frigorífico? Abri o frigorífico.";
        QTest::newRow("Brazilian continuous") << "Eu estou fazendo o jantar."
                                              << "estou fazendo"
                                              << "estou a fazer"
                                              << "Brazilian usage"
                                              << "Eu estou a fazer o jantar.";
        QTest::newRow("pre-reform spelling") << "A acção começou."
                                             << "acção"
                                             << "ação"
                                             << "spelling before the 1990 agreement"
                                             << "A ação começou.";
        QTest::newRow("misspelling") << "Eu gosto de xocolate."
                                     << "xocolate"
                                     << "chocolate"
                                     << "spelling"
                                     << "Eu gosto de chocolate.";
    }
    void learnersPortuguese() {
        QFETCH(QString, text);
        QFETCH(QString, wrong);
        QFETCH(QString, right);
        QFETCH(QString, why);
        QFETCH(QString, corrected);
        // The direction is fixed at pt->en, so the checker always treats the text as Portuguese
        // and does not depend on detection.
        const Reply reply = m_http->postJson("/api/translate", {{"text", text}, {"direction", "pt->en"}});
        QCOMPARE(reply.status, 200);
        const QJsonObject correction = objectWhere(reply.json.value("corrections").toArray(), "wrong", wrong);
        QCOMPARE(correction.value("right").toString(), right);
        QCOMPARE(correction.value("why").toString(), why);
        // corrected_source is compared in full, so a change that the row does not name would also
        // fail here.
        QCOMPARE(reply.json.value("corrected_source").toString(), corrected);
        // Corrections come on top of the usual answer: the translation and the literal rendering
        // must both still be filled.
        QVERIFY(!reply.json.value("translation").toString().isEmpty());
        QVERIFY(!reply.json.value("literal").toString().isEmpty());
    }

    void brazilianDifferences_areListedEvenWhereNotWrong() {
        const Reply reply =
            m_http->postJson("/api/translate", {{"text", "Você pegou o trem?"}, {"direction", "pt->en"}});
        QCOMPARE(reply.status, 200);
        QStringList brazilian;
        for (const auto& item : reply.json.value("br_diff").toArray())
            brazilian << item.toObject().value("br").toString();
        // The list keeps sentence order, "você" before "trem". The test fails if either one is
        // missing or another item is added.
        QCOMPARE(brazilian, (QStringList{"você", "trem"}));
        // Only the train is wrong in Portugal; "você" is pointed out, not changed.
        QCOMPARE(reply.json.value("corrected_source").toString(), QStringLiteral("Você pegou o comboio?"));
    }

    void register_followsTheFormsOfAddress_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("formal") << "O senhor quer um café?"
                                << "formal";
        QTest::newRow("informal") << "Tu queres um café?"
                                  << "informal";
        QTest::newRow("none") << "Quero um café."
                              << "";
    }
    // A missing register also reads as an empty string, so the "none" row passes whether the field
    // is absent or empty.
    void register_followsTheFormsOfAddress() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const Reply reply = m_http->postJson("/api/translate", {{"text", text}, {"direction", "pt->en"}});
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.json.value("register").toString(), expected);
        // These sentences have nothing to correct, and then corrected_source must be absent rather
        // than empty.
        QCOMPARE(reply.json.contains("corrected_source"), false);
    }

    // The bodies are raw bytes, so the server gets a missing or blank text, a number as text, an
    // unsupported pair, a pair with one language twice, and a text of 5,001 characters.
    void badRequests_get400_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no text") << QByteArray(R"({"direction":"pt->en"})");
        QTest::newRow("blank text") << QByteArray(R"({"text":"   "})");
        QTest::newRow("text a number") << QByteArray(R"({"text":5})");
        QTest::newRow("unknown direction") << QByteArray(R"({"text":"olá","direction":"pt->fr"})");
        QTest::newRow("same language") << QByteArray(R"({"text":"olá","direction":"pt->pt"})");
        QTest::newRow("too long") << QByteArray(R"({"text":")" + QByteArray(5001, 'a') + R"("})");
    }
    void badRequests_get400() {
        QFETCH(QByteArray, body);
        // post rather than postJson, so the bytes arrive exactly as written.
        const Reply reply = m_http->post("/api/translate", body);
        QCOMPARE(reply.status, 400);
        // Each refusal must carry an error message, not just the status code.
        QVERIFY(!reply.error().isEmpty());
    }

private:
    // The server writes its data into this directory, which is removed when the test ends.
    QTemporaryDir m_data;
    ServerProcess m_server;
    std::unique_ptr<HttpClient> m_http;
};

// QTEST_GUILESS_MAIN is enough here, since nothing in this file draws.
QTEST_GUILESS_MAIN(ServerTranslateTest)
#include "tst_server_translate.moc"
