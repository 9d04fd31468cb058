/*
 * Integration tests for the API endpoint functions, run against a ScriptedServer whose one handler
 * answers every request with the status and body held in m_status and m_body. Each test sets the
 * next answer with answerWith, runs an endpoint to completion with QCoro::waitFor, and then checks
 * either the last recorded request (its target, headers and JSON body) or the value the endpoint
 * parsed. initTestCase has to run first. It starts the server, points ApiClient's base URL at it
 * and switches to the real keyring. Before each test, init resets the answer to "{}" and stores
 * device token "device-1". cleanupTestCase clears that token again.
 */
#include "data/api/api_client.h"
#include "data/api/endpoints.h"
#include "data/store/device_token.h"
#include "platform/plugin_registry.h"
#include "real_keyring.h"
#include "scripted_server.h"
#include "test_env.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QTemporaryFile>
#include <QTest>

using namespace tovira;
using tovira::test::ScriptedServer;

// What each call sends and how it reads the answer, against a server that answers scripted JSON.
class TestEndpoints : public QObject {
    Q_OBJECT
    QByteArray m_body = "{}";
    // The status and body are read by the server's handler each time a request arrives, so a call
    // to answerWith changes only the replies to requests sent after it.
    int m_status = 200;
    // Created in initTestCase, so the helpers below can only be used after that has run.
    std::unique_ptr<ScriptedServer> m_server;

    // The most recent request the server recorded; it assumes at least one request has already
    // been made.
    const ScriptedServer::Request& lastRequest() const { return m_server->requests().last(); }
    // An unparsable or non-object body gives an empty QJsonObject, so comparing it with an
    // expected object fails instead of throwing.
    QJsonObject sentJson() const { return QJsonDocument::fromJson(lastRequest().body).object(); }
    void answerWith(const QByteArray& body, int status = 200) {
        m_body = body;
        m_status = status;
    }

private Q_SLOTS:
    void initTestCase() {
        test::freshAppData();
        test::useRealKeyring(this);
        // The handler ignores the request and builds its reply from the current member values.
        m_server = std::make_unique<ScriptedServer>(
            [this](const auto&) { return ScriptedServer::Reply{ScriptedServer::answer(m_status, m_body)}; });
        // The base URL is set once, so every endpoint call in every test goes to this server.
        api::ApiClient::instance().setBaseUrl(m_server->url());
    }

    void init() {
        answerWith("{}");
        // Restoring the token each time keeps a test that clears it from changing the headers seen
        // by the next test.
        QCoro::waitFor(setDeviceToken(QStringLiteral("device-1")));
    }

    // Removes the token that init wrote through the keyring.
    void cleanupTestCase() { QCoro::waitFor(clearDeviceToken()); }

    void requestsAsTheCatalogueWritesThem() {
        QCoro::waitFor(api::fetchDeck("pt"));
        // fetchDeck appends limit=2000, and like fetchNext it sends the stored device token.
        QCOMPARE(lastRequest().target, "/api/deck?course=pt&limit=2000");
        QCOMPARE(lastRequest().headers.value("x-device-token"), "device-1"); // the account's own cards
        QCoro::waitFor(api::fetchNext("en"));
        QCOMPARE(lastRequest().target, "/api/next?course=en");
        QCOMPARE(lastRequest().headers.value("x-device-token"), "device-1");
        QCoro::waitFor(api::lookupWord(" pão doce "));
        // lookupWord does not trim. The spaces around " pão doce " are kept and percent-encoded,
        // and "ã" becomes its UTF-8 bytes %C3%A3.
        QCOMPARE(lastRequest().target, "/api/lookup?q=%20p%C3%A3o%20doce%20");
        QCoro::waitFor(api::fetchEntry("pt-a/b c", "ru"));
        // The slash in the id is encoded as %2F, so "pt-a/b c" stays a single path segment.
        QCOMPARE(lastRequest().target, "/api/entry/pt-a%2Fb%20c?ui=ru");
        QCoro::waitFor(api::fetchWiki("x y"));
        QCOMPARE(lastRequest().target, "/api/wiki/x%20y");
        QCoro::waitFor(api::searchLexicon("  casa de banho ", "en"));
        // searchLexicon trims first, unlike lookupWord, so only the inner spaces are encoded.
        QCOMPARE(lastRequest().target, "/api/search?q=casa%20de%20banho&course=en");
        QCoro::waitFor(api::fetchExamples(" olá ", "pt-en"));
        // fetchExamples trims " olá " and adds a fixed limit=3.
        QCOMPARE(lastRequest().target, "/api/examples?q=ol%C3%A1&pair=pt-en&limit=3");
        QCoro::waitFor(api::listVerbs());
        // "list" is sent as a bare query key with no value.
        QCOMPARE(lastRequest().target, "/api/conjugate?list");
        QCoro::waitFor(api::lookupVerbForm(" fiz "));
        QCOMPARE(lastRequest().target, "/api/conjugate?form=fiz");
        QCoro::waitFor(api::fetchConjugation(" pôr "));
        QCOMPARE(lastRequest().target, "/api/conjugate?v=p%C3%B4r");
        QCoro::waitFor(api::fetchUnits("pt"));
        QCOMPARE(lastRequest().target, "/api/units?course=pt");
        QCoro::waitFor(api::fetchScenarios("pt"));
        QCOMPARE(lastRequest().target, "/api/coach/scenarios?course=pt");
    }

    void bodiesAsTheCatalogueWritesThem() {
        answerWith(R"({"token":"t-1"})");
        QCOMPARE(QCoro::waitFor(api::createDevice({"pt", "en"})), "t-1");
        // The course list is joined with commas into one string, not sent as a JSON array.
        QCOMPARE(sentJson(), QJsonObject({{"courses", "pt,en"}}));
        // createDevice sends no device token, even though init has stored one.
        QVERIFY(!lastRequest().headers.contains("x-device-token"));

        QCoro::waitFor(api::postAnswer("c1", 4, "app_listen"));
        QCOMPARE(sentJson(), QJsonObject({{"card_id", "c1"}, {"grade", 4}, {"exercise", "app_listen"}}));
        // answer_id is added only when a fourth argument is given.
        QCoro::waitFor(api::postAnswer("c1", 4, "app_listen", "4f1c"));
        QCOMPARE(sentJson(),
                 QJsonObject(
                     {{"card_id", "c1"}, {"grade", 4}, {"exercise", "app_listen"}, {"answer_id", "4f1c"}}));
        QCoro::waitFor(api::addMine("saudade", "longing", "pt"));
        QCOMPARE(sentJson(), QJsonObject({{"term", "saudade"}, {"trans", "longing"}, {"course", "pt"}}));
        // A nullopt direction leaves the key out; it is not sent as null.
        QCoro::waitFor(api::translate("olá", std::nullopt, "en"));
        QCOMPARE(sentJson(), QJsonObject({{"text", "olá"}, {"ui", "en"}}));
        QCoro::waitFor(api::translate("olá", QString("pt-en"), "ru"));
        QCOMPARE(sentJson(), QJsonObject({{"text", "olá"}, {"direction", "pt-en"}, {"ui", "ru"}}));
        QCoro::waitFor(api::translatePhoto("AAAA", std::nullopt));
        QCOMPARE(sentJson(), QJsonObject({{"image", "AAAA"}}));
        // The body also carries start:true and a "ui" field that is not one of the arguments; here
        // that field is "en".
        QCoro::waitFor(api::coachStart("pt", "cafe", "a2"));
        QCOMPARE(
            sentJson(),
            QJsonObject(
                {{"course", "pt"}, {"scenario", "cafe"}, {"level", "a2"}, {"start", true}, {"ui", "en"}}));
        QCoro::waitFor(api::coachStop());
        QCOMPARE(sentJson(), QJsonObject({{"stop", true}, {"ui", "en"}}));
    }

    void readingTheAnswers() {
        // A null card yields no card, and isNew stays false even though the server said true.
        answerWith(R"({"card": null, "isNew": true})");
        api::NextCard next = QCoro::waitFor(api::fetchNext("pt"));
        QVERIFY(!next.card && !next.isNew);
        // isNew is taken only from a JSON boolean; the string "true" reads as false.
        answerWith(R"({"card": {"id": "c"}, "isNew": "true"})");
        next = QCoro::waitFor(api::fetchNext("pt"));
        QVERIFY(next.card && !next.isNew);
        answerWith(R"({"card": {"id": "c"}, "isNew": true})");
        QVERIFY(QCoro::waitFor(api::fetchNext("pt")).isNew);

        // The deck skips items that are not objects and objects without an id, so four items give
        // two cards.
        answerWith(R"({"cards": [{"id":"a"}, 3, {"term":"no id"}, {"id":"b"}]})");
        QCOMPARE(QCoro::waitFor(api::fetchDeck("pt")).size(), 2);
        answerWith(R"({"due": "  "})");
        // A due value that is only blanks yields nullopt.
        QCOMPARE(QCoro::waitFor(api::postAnswer("a", 3, "app")), std::nullopt);
        answerWith(R"({"id": 42})");
        // A numeric id is read as text: 42 becomes "42".
        QCOMPARE(QCoro::waitFor(api::addMine("a", "b", "pt")), "42");
        answerWith(R"({"recap": 5})");
        // A recap that is not a string gives an empty string.
        QCOMPARE(QCoro::waitFor(api::coachStop()), "");
    }

    // lookupWord copies the top-level "conj" into the card's entry. It appends conj after the
    // entry's own keys and re-serialises the result as compact JSON in source.
    void lookupWordPutsTheConjugationIntoTheEntry() {
        answerWith(R"({"card": {"id": "v", "entry": {"x": 1, "grammar": "irregular"}},)"
                   R"( "conj": {"presente": ["faço", "fazes", "faz", "fazemos", "fazem"], "pps": ["fiz"]}})");
        const auto card = QCoro::waitFor(api::lookupWord("fazer"));
        QVERIFY(card && card->entry);
        QCOMPARE(card->entry->conj,
                 (api::Tenses{{"presente", {"faço", "fazes", "faz", "fazemos", "fazem"}}, {"pps", {"fiz"}}}));
        QCOMPARE(card->entry->source,
                 R"({"x":1,"grammar":"irregular",)"
                 R"("conj":{"presente":["faço","fazes","faz","fazemos","fazem"],"pps":["fiz"]}})");
        // Without an entry object on the card, a conj alone does not create an entry.
        answerWith(R"({"card": {"id": "v"}, "conj": {"presente": ["a"]}})");
        QVERIFY(!QCoro::waitFor(api::lookupWord("fazer"))->entry);
        // A card that is not an object gives no result at all.
        answerWith(R"({"card": "v"})");
        QCOMPARE(QCoro::waitFor(api::lookupWord("fazer")), std::nullopt);
    }

    // Tenses and articles keep the order the server gave, wherever they arrive.
    void answersKeepTheServersOrder() {
        const QByteArray article =
            R"({"meanings":[{"trans":"to go"}],"conj":{"presente":["vou"],"pps":["fui"],)"
            R"("imperfeito":["ia"]},"extra":{"z":1,"a":2}})";
        // The expected order is the server's order (presente, pps, imperfeito), not alphabetical.
        const api::Tenses tenses{{"presente", {"vou"}}, {"pps", {"fui"}}, {"imperfeito", {"ia"}}};
        answerWith(R"({"cards": [{"id": "ir", "entry": )" + article + "}]}");
        const QList<DeckCard> deck = QCoro::waitFor(api::fetchDeck("pt"));
        QCOMPARE(deck.first().entry->conj, tenses);
        // source must match the sent article byte for byte, so key order, including "z" before "a"
        // in extra, is preserved.
        QCOMPARE(deck.first().entry->source, article);
        answerWith(R"({"card": {"id": "ir", "entry": )" + article + "}}");
        QCOMPARE(QCoro::waitFor(api::fetchNext("pt")).card->entry->source, article);
        answerWith(R"({"entry": )" + article + "}");
        QCOMPARE(QCoro::waitFor(api::fetchEntry("ir", "en"))->source, article);
        // The string-valued participio is not a tense; only the array-valued keys appear in
        // tenses.
        answerWith(R"({"verb": "ir", "conj": {"presente": ["vou"], "participio": "ido", "pps": ["fui"],)"
                   R"( "imperfeito": ["ia"]}})");
        QCOMPARE(QCoro::waitFor(api::fetchConjugation("ir"))->tenses, tenses);
    }

    void shortSearchesSendNothing() {
        // A before/after count is used because the server keeps every request from earlier tests.
        const qsizetype before = m_server->requests().size();
        // " a " trims to one character and "" to none; both return empty without contacting the
        // server.
        QVERIFY(QCoro::waitFor(api::searchLexicon(" a ")).isEmpty());
        QVERIFY(QCoro::waitFor(api::searchLexicon("")).isEmpty());
        QCOMPARE(m_server->requests().size(), before);
    }

    void createDeviceWithoutATokenFails_data() {
        QTest::addColumn<QByteArray>("answer");
        // Each row gives a token that is empty, blank only, or not a string.
        QTest::newRow("empty") << QByteArray(R"({"token": ""})");
        QTest::newRow("blanks") << QByteArray(R"({"token": "  \n"})");
        QTest::newRow("not a text") << QByteArray(R"({"token": 7})");
    }

    void createDeviceWithoutATokenFails() {
        QFETCH(QByteArray, answer);
        answerWith(answer);
        // The coroutine turns a thrown ApiException into its status and message; the pair (200,
        // empty) means nothing was thrown, which the comparison below rejects.
        const auto failure = []() -> QCoro::Task<std::pair<int, QString>> {
            const QStringList courses{"pt"};
            try {
                co_await api::createDevice(courses);
            } catch (const api::ApiException& e) {
                co_return std::pair(e.status(), e.message());
            }
            co_return std::pair(200, QString());
        };
        // A missing or blank token is reported as status 502, as if the server had failed.
        QCOMPARE(QCoro::waitFor(failure()), std::pair(502, QString("no token returned")));
    }

    void readingTextWithoutATokenStillSends() {
        QCoro::waitFor(clearDeviceToken());
        answerWith(R"({"text": "a"})");
        // analyseText posts to /api/read even when no token is stored, and simply leaves the
        // header out.
        QCoro::waitFor(api::analyseText("Bom dia"));
        QCOMPARE(lastRequest().target, "/api/read");
        QVERIFY(!lastRequest().headers.contains("x-device-token"));
        QCoro::waitFor(api::fetchDeck("pt"));
        QVERIFY(!lastRequest().headers.contains("x-device-token"));
        // The token is restored so the last check, and cleanupTestCase, see it stored again.
        QCoro::waitFor(setDeviceToken(QStringLiteral("device-1")));
        QCoro::waitFor(api::analyseText("Bom dia"));
        QCOMPARE(lastRequest().headers.value("x-device-token"), "device-1");
    }

    void transcribeUploadsTheRecording() {
        QTemporaryFile recording(QDir::tempPath() + "/coach_take_XXXXXX.m4a");
        QVERIFY(recording.open());
        // The explicit length of 7 keeps the leading NUL byte, which would otherwise end the
        // literal early.
        recording.write(QByteArray("\x00\x01voice", 7));
        recording.flush();
        answerWith(R"({"text": "  olá mundo  "})");
        // The transcribed text comes back trimmed.
        QCOMPARE(QCoro::waitFor(api::transcribe(recording.fileName(), "en")), "olá mundo");
        const auto& request = lastRequest();
        QCOMPARE(request.target, "/api/transcribe");
        QCOMPARE(request.headers.value("x-device-token"), "device-1");
        QVERIFY(request.headers.value("content-type").startsWith("multipart/form-data"));
        // The language travels as its own multipart field, in the CRLF layout of form-data.
        QVERIFY(request.body.contains("name=\"language\"\r\n\r\nen\r\n"));
        QVERIFY(request.body.contains("name=\"audio\"; filename=\"" +
                                      QFileInfo(recording.fileName()).fileName().toUtf8() + "\""));
        QVERIFY(request.body.contains("application/octet-stream"));
        // The raw bytes, including the NUL, arrive in the body unchanged.
        QVERIFY(request.body.contains(QByteArray("\x00\x01voice", 7)));
    }
};

// No GUI application is created, because these tests only use the network and the keyring.
QTEST_GUILESS_MAIN(TestEndpoints)
#include "tst_endpoints.moc"
