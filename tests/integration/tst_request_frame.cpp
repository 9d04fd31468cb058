/*
 * Checks the request layer of api::ApiClient against ScriptedServer, which answers with raw bytes,
 * an optional delay or a cut connection, and records each request it gets. send() wraps the
 * client's _send in a task that turns an ApiException into a status and a message, so waitFor
 * always returns. clientFor builds clients whose three limits are 800 ms, so a reply delayed 2000
 * ms counts as lost. Tokens go through the real keyring and are cleared before each test.
 */
#include "data/api/api_client.h"
#include "data/api/endpoints.h"
#include "data/api/records/record_type_error.h"
#include "data/store/device_token.h"
#include "platform/plugin_registry.h"
#include "real_keyring.h"
#include "scripted_server.h"
#include "test_env.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace tovira;
using tovira::test::ScriptedServer;

namespace {

// Result of one request. On success only answer is set and status stays -1; on an ApiException
// status and message come from it, where status 0 goes with "No connection" in the expected rows.
struct Outcome {
    std::optional<QJsonObject> answer;
    int status = -1;
    QString message;
};

// Waiting on a task that throws never returns: catch inside the task.
QCoro::Task<Outcome> send(api::ApiClient& client, QString method, QString path, bool auth) {
    Outcome outcome;
    try {
        // A POST carries an empty JSON object and a GET no body, which headersAndBody checks as
        // body "{}" and no content-type on the GET.
        outcome.answer = co_await client._send(
            method, path, method == u"POST" ? std::optional(QJsonObject{}) : std::nullopt, auth);
    } catch (const api::ApiException& e) {
        outcome.status = e.status();
        outcome.message = e.message();
    }
    co_return outcome;
}

// A small JSON object compressed with gzip: {"a":"bom dia, bom dia, bom dia","b":[1,2,3]}.
const QByteArray kGzipped = QByteArray::fromHex(
    "1f8b0800000000000203ab564a54b2524acacf5548c94cd451406728e928252959451bea18e918c7d602003ea7f8412d000000");

// Builds a full 200 frame by hand with Content-Encoding gzip and a Content-Length equal to the
// bytes passed in. With kGzipped.left(30) the frame is therefore complete (length 30) while the
// gzip stream inside is cut short.
QByteArray gzipAnswer(const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

class TestRequestFrame : public QObject {
    Q_OBJECT

    // The token through the real keyring, as the app stores it.
    static void storeToken(std::optional<QString> token) {
        // nullopt clears the stored token, and any value is stored as given, including the empty
        // string used by authWithoutATokenSendsNothing.
        if (token)
            QCoro::waitFor(setDeviceToken(*token));
        else
            QCoro::waitFor(clearDeviceToken());
    }

    // With all three limits at 800 ms, the rows delayed by 2000 ms end as status 0.
    static api::ApiClient clientFor(const ScriptedServer& server) {
        return api::ApiClient(server.url(), {std::chrono::milliseconds(800), std::chrono::milliseconds(800),
                                             std::chrono::milliseconds(800)});
    }

private Q_SLOTS:
    // Gives an empty app data directory and keeps the token in the real keyring, as the app stores
    // it.
    void initTestCase() {
        test::freshAppData();
        test::useRealKeyring(this);
    }

    void init() { storeToken(std::nullopt); }

    void cleanupTestCase() { storeToken(std::nullopt); }

    // Status -1 marks success. A 200 whose body is not a JSON object (array, empty, plain value,
    // invalid UTF-8) yields an empty object, not an error. Any other status, 201 and redirects
    // included, is an error carrying the body's "error" only when it is a string, else "HTTP
    // <status>". Timeouts, cut or non-HTTP replies, short or broken gzip and the 40 MB body all
    // end as status 0 "No connection".
    void answers_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("object");
        QTest::newRow("200 object") << ScriptedServer::answer(200, R"({"a":1})") << false << 0 << -1 << ""
                                    << QByteArray(R"({"a":1})");
        QTest::newRow("200 with []") << ScriptedServer::answer(200, "[]") << false << 0 << -1 << ""
                                     << QByteArray("{}");
        QTest::newRow("200 empty body")
            << ScriptedServer::answer(200, "") << false << 0 << -1 << "" << QByteArray("{}");
        QTest::newRow("200 invalid UTF-8") << ScriptedServer::answer(200, "{\"a\":\"\xff\xfe\"}") << false
                                           << 0 << -1 << "" << QByteArray("{}");
        QTest::newRow("200 plain value")
            << ScriptedServer::answer(200, "\"ok\"") << false << 0 << -1 << "" << QByteArray("{}");
        QTest::newRow("404 with error text") << ScriptedServer::answer(404, R"({"error":"No such card"})")
                                             << false << 0 << 404 << "No such card" << QByteArray();
        QTest::newRow("500 with HTML") << ScriptedServer::answer(500, "<html>oops</html>", "text/html")
                                       << false << 0 << 500 << "HTTP 500" << QByteArray();
        QTest::newRow("error not a text") << ScriptedServer::answer(400, R"({"error":{"code":1}})") << false
                                          << 0 << 400 << "HTTP 400" << QByteArray();
        QTest::newRow("201 is an error") << ScriptedServer::answer(201, R"({"id":"x"})") << false << 0 << 201
                                         << "HTTP 201" << QByteArray();
        QTest::newRow("too late") << ScriptedServer::answer(200, "{}") << false << 2000 << 0
                                  << "No connection" << QByteArray();
        QTest::newRow("cut mid-body")
            << QByteArray(
                   "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"a\":")
            << true << 0 << 0 << "No connection" << QByteArray();
        QTest::newRow("not HTTP at all")
            << QByteArray("hello\r\n\r\n") << true << 0 << 0 << "No connection" << QByteArray();
        QTest::newRow("gzip body") << gzipAnswer(kGzipped) << false << 0 << -1 << ""
                                   << QByteArray(R"({"a":"bom dia, bom dia, bom dia","b":[1,2,3]})");
        QTest::newRow("cut gzip body")
            << gzipAnswer(kGzipped.left(30)) << false << 0 << 0 << "No connection" << QByteArray();
        QTest::newRow("broken gzip body")
            << gzipAnswer(QByteArray(40, 'x')) << false << 0 << 0 << "No connection" << QByteArray();
        // A redirect is not followed: the POST of an answer would come back as a GET without its body.
        for (int status : {301, 302, 303, 307, 308})
            QTest::addRow("%d is an error", status)
                << "HTTP/1.1 " + QByteArray::number(status) +
                       " Moved\r\nLocation: /api/elsewhere\r\nContent-Type: application/json\r\n"
                       "Content-Length: 17\r\n\r\n{\"error\":\"moved\"}"
                << false << 0 << status << "HTTP " + QString::number(status) << QByteArray();
        // 40 MiB of 'x' inside a JSON string; the row expects status 0 for it.
        const QByteArray huge = "{\"a\":\"" + QByteArray(40 * 1024 * 1024, 'x') + "\"}";
        QTest::newRow("40 MB body") << ScriptedServer::answer(200, huge) << false << 0 << 0 << "No connection"
                                    << QByteArray();
    }

    // Each row is sent once as GET and once as POST to the same server. The last loop checks only
    // targets because a retried request may add entries; each one must still be /api/x, so no
    // Location was followed.
    void answers() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, cut);
        QFETCH(int, delayMs);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QByteArray, object);
        ScriptedServer server([&](const ScriptedServer::Request&) {
            return ScriptedServer::Reply{reply, delayMs, cut};
        });
        api::ApiClient client = clientFor(server);
        for (const QString method : {"GET", "POST"}) {
            const Outcome outcome = QCoro::waitFor(send(client, method, "/api/x", false));
            QCOMPARE(outcome.status, status);
            QCOMPARE(outcome.message, message);
            if (status == -1)
                QCOMPARE(*outcome.answer, QJsonDocument::fromJson(object).object());
        }
        // The network layer may send a request again when the connection closes before any
        // answer; it never follows a redirect.
        for (const auto& request : server.requests())
            QCOMPARE(request.target, "/api/x");
    }

    // The server holds its reply for 3000 ms while every limit is 1000 ms. Both _send and
    // checkToken must give up between 950 and 1100 ms, neither waiting for the reply nor stopping
    // much before the limit, and checkToken reports the timeout as false.
    void theLimitKeepsItsTime() {
        ScriptedServer server([](const auto&) {
            return ScriptedServer::Reply{ScriptedServer::answer(200, "{}"), 3000};
        });
        const api::ApiClient::Limits limits{std::chrono::milliseconds(1000), std::chrono::milliseconds(1000),
                                            std::chrono::milliseconds(1000)};
        api::ApiClient client(server.url(), limits);
        QElapsedTimer clock;
        clock.start();
        const Outcome outcome = QCoro::waitFor(send(client, "GET", "/api/x", false));
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(outcome.status, 0);
        QVERIFY2(elapsed >= 950 && elapsed <= 1100, qPrintable(QString::number(elapsed)));
        clock.restart();
        QVERIFY(!QCoro::waitFor(client.checkToken("code")));
        QVERIFY2(clock.elapsed() >= 950 && clock.elapsed() <= 1100,
                 qPrintable(QString::number(clock.elapsed())));
    }

    // Default limits ({}) and an address with nothing listening: the refused connection is
    // reported as status 0 "No connection".
    void noServerMeansNoConnection() {
        api::ApiClient client("http://127.0.0.1:9", {});
        const Outcome outcome = QCoro::waitFor(send(client, "GET", "/api/x", false));
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.message, "No connection");
    }

    void authWithoutATokenSendsNothing_data() {
        QTest::addColumn<std::optional<QString>>("token");
        QTest::newRow("none") << std::optional<QString>();
        QTest::newRow("empty") << std::optional<QString>("");
    }

    // For both a missing and an empty stored token, an authenticated call fails locally with 401
    // and the pairing message. After 50 ms the server has recorded nothing, so no request left the
    // client.
    void authWithoutATokenSendsNothing() {
        QFETCH(std::optional<QString>, token);
        storeToken(token);
        ScriptedServer server(
            [](const auto&) { return ScriptedServer::Reply{ScriptedServer::answer(200, "{}")}; });
        api::ApiClient client = clientFor(server);
        const Outcome outcome = QCoro::waitFor(send(client, "GET", "/api/next?course=pt", true));
        QCOMPARE(outcome.status, 401);
        QCOMPARE(outcome.message, "Not paired — send /link to the bot");
        QTest::qWait(50);
        QVERIFY(server.requests().isEmpty());
    }

    // The stored token goes in x-device-token only on the call made with auth. The POST carries
    // "{}" as application/json, and the unauthenticated GET has neither header.
    void headersAndBody() {
        storeToken(QString("tok-123"));
        ScriptedServer server(
            [](const auto&) { return ScriptedServer::Reply{ScriptedServer::answer(200, "{}")}; });
        api::ApiClient client = clientFor(server);
        QCoro::waitFor(send(client, "POST", "/api/answer", true));
        QCoro::waitFor(send(client, "GET", "/api/deck?course=pt", false));
        QCOMPARE(server.requests().size(), 2);
        const auto& post = server.requests()[0];
        QCOMPARE(post.method, "POST");
        QCOMPARE(post.headers.value("x-device-token"), "tok-123");
        QCOMPARE(post.headers.value("content-type"), "application/json");
        QCOMPARE(post.body, "{}");
        const auto& get = server.requests()[1];
        QCOMPARE(get.target, "/api/deck?course=pt");
        QVERIFY(!get.headers.contains("x-device-token"));
        QVERIFY(!get.headers.contains("content-type"));
    }

    void checkToken_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("known");
        QTest::newRow("200") << ScriptedServer::answer(200, "not even json") << 0 << true;
        QTest::newRow("401") << ScriptedServer::answer(401, R"({"error":"unknown"})") << 0 << false;
        QTest::newRow("204") << ScriptedServer::answer(204, "") << 0 << false;
        QTest::newRow("too late") << ScriptedServer::answer(200, "{}") << 2000 << false;
        QTest::newRow("302 to a 200 page")
            << QByteArray("HTTP/1.1 302 Found\r\nLocation: /ok\r\nContent-Length: 0\r\n\r\n") << 0 << false;
    }

    // checkToken sends the code it is given, not the stored token, as x-device-token to
    // /api/progress. Only a 200 counts as known, whatever its body; 401, 204, a timeout and a 302
    // all give false. The single recorded request shows the 302's Location /ok was never fetched.
    void checkToken() {
        QFETCH(QByteArray, reply);
        QFETCH(int, delayMs);
        QFETCH(bool, known);
        storeToken(QString("stored-token"));
        ScriptedServer server([&](const ScriptedServer::Request& request) {
            if (request.target == "/ok")
                return ScriptedServer::Reply{ScriptedServer::answer(200, "{}")};
            return ScriptedServer::Reply{reply, delayMs};
        });
        api::ApiClient client = clientFor(server);
        QCOMPARE(QCoro::waitFor(client.checkToken("code-1")), known);
        QTest::qWait(50);
        QCOMPARE(server.requests().size(), 1);
        const auto& request = server.requests().first();
        QCOMPARE(request.target, "/api/progress");
        QCOMPARE(request.headers.value("x-device-token"), "code-1");
    }

    // encodeComponent percent-encodes the UTF-8 bytes of everything except letters, digits and
    // -_.!~*'(). A space becomes %20, not +, and "ã" becomes its two bytes %C3%A3.
    void encodeComponent_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("blank") << "bom dia"
                               << "bom%20dia";
        QTest::newRow("unreserved kept") << "a-_.!~*'()z09"
                                         << "a-_.!~*'()z09";
        QTest::newRow("utf-8") << "pão"
                               << "p%C3%A3o";
        QTest::newRow("reserved") << "a&b=c?d/e#f+g%"
                                  << "a%26b%3Dc%3Fd%2Fe%23f%2Bg%25";
    }

    void encodeComponent() {
        QFETCH(QString, value);
        QFETCH(QString, encoded);
        QCOMPARE(api::encodeComponent(value), encoded);
    }
};

// No GUI application is needed because nothing is drawn.
QTEST_GUILESS_MAIN(TestRequestFrame)
#include "tst_request_frame.moc"
