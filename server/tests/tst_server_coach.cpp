// The coach against the real server: the scenes, a conversation with its corrections and recap,
// the open scene kept across a restart, refusals, and the model adapter against a loopback
// server that speaks the chat-completions protocol, with its fall-back when that server is down.

#include "support/http_client.h"
#include "support/server_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A chat endpoint on 127.0.0.1 that answers every completion with `content` and keeps the last
// request body.
class ChatLoopback : public QObject {
public:
    // Each new connection's readyRead feeds onData, and each socket is deleted once it
    // disconnects. The loop takes every queued connection, since several may wait at once.
    explicit ChatLoopback(QByteArray content)
        : m_content(std::move(content)) {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    void close() { m_server.close(); }
    // The URL ends in /v1; the test expects the server to add /chat/completions to it.
    [[nodiscard]] QString baseUrl() const {
        return QStringLiteral("http://127.0.0.1:%1/v1").arg(m_server.serverPort());
    }
    [[nodiscard]] QJsonObject lastRequest() const { return m_lastRequest; }
    [[nodiscard]] QByteArray lastPath() const { return m_lastPath; }

private:
    // Collects bytes for each socket until the head has ended and Content-Length bytes of body
    // have arrived, then answers once and closes.
    void onData(QTcpSocket* socket) {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QByteArray head = buffer.left(headEnd).toLower();
        // The head is lowercased, so the header name matches in any case; 15 is the length of
        // content-length:. For content-length: 42 the text after the colon is " 42", which trims
        // to 42. With no header the length is 0.
        const qsizetype at = head.indexOf("content-length:");
        const qsizetype length =
            at < 0 ? 0 : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
        // Body still incomplete: wait for the next readyRead.
        if (buffer.size() < headEnd + 4 + length)
            return;
        // The second space-separated word of the request line is the path, such as
        // /v1/chat/completions.
        m_lastPath = buffer.left(buffer.indexOf("\r\n")).split(' ').value(1);
        m_lastRequest = QJsonDocument::fromJson(buffer.mid(headEnd + 4, length)).object();
        buffer.clear();
        // The answer has the chat-completions shape: choices[0].message.content holds the fixed
        // content.
        const QByteArray body =
            QJsonDocument(
                QJsonObject{{"choices", QJsonArray{QJsonObject{
                                            {"index", 0},
                                            {"message", QJsonObject{{"role", "assistant"},
                                                                    {"content", QString(m_content)}}}}}}})
                .toJson(QJsonDocument::Compact);
        // Connection: close and the disconnect mean each request uses its own connection.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_content;
    // Kept per socket because a request may arrive in several pieces.
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QJsonObject m_lastRequest;
    QByteArray m_lastPath;
};

// An empty message opens the scene; otherwise the text is sent as the learner's line. Course, pace
// and interface language are always pt, normal and en.
QJsonObject turn(const QString& scenario, const QString& message) {
    QJsonObject body{{"course", "pt"}, {"scenario", scenario}, {"level", "normal"}, {"ui", "en"}};
    if (message.isEmpty())
        body["start"] = true;
    else
        body["message"] = message;
    return body;
}

} // namespace

class ServerCoachTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One account with both courses is shared by every slot, including the restart slot.
    void initTestCase() {
        QVERIFY(m_data.isValid());
        QVERIFY(m_server.start(m_data.path()));
        m_http = std::make_unique<HttpClient>(m_server.baseUrl());
        m_token = m_http->createAccount("pt,en");
    }

    void scenes_areListedPerCourse_data() {
        QTest::addColumn<QString>("course");
        QTest::addColumn<QStringList>("keys");
        // The exact keys in this exact order; a missing, extra or reordered scene fails.
        QTest::newRow("pt") << "pt" << QStringList{"cafe",  "comboio", "farmacia", "financas",
                                                   "hotel", "medico",  "padaria",  "restaurante"};
        QTest::newRow("en") << "en" << QStringList{"coffee", "doctor", "hotel", "interview"};
    }
    void scenes_areListedPerCourse() {
        QFETCH(QString, course);
        QFETCH(QStringList, keys);
        const Reply reply = m_http->get("/api/coach/scenarios?course=" + course, m_token);
        QCOMPARE(reply.status, 200);
        QStringList listed;
        for (const auto& item : reply.json.value("scenarios").toArray()) {
            const QJsonObject scene = item.toObject();
            listed << scene.value("key").toString();
            QVERIFY(!scene.value("label").toString().isEmpty());
            QVERIFY(!scene.value("open").toString().isEmpty());
        }
        QCOMPARE(listed, keys);
    }

    void conversation_correctsAndEndsWithARecap() {
        const Reply opened = m_http->postJson("/api/coach", turn("cafe", {}), m_token);
        QCOMPARE(opened.status, 200);
        // The scripted coach opens the café scene with this fixed line and no note.
        QCOMPARE(opened.json.value("reply").toString(), QStringLiteral("Bom dia! O que vai ser?"));
        QCOMPARE(opened.json.value("note").toString(), QString());

        struct Line {
            QString said, replyHas, noteHas;
        };
        // Each line gives the words the reply must contain and the words its note must contain; an
        // empty noteHas means no note at all.
        const Line lines[] = {
            {"Queria uma bica, por favor.", "mais alguma coisa", ""},
            {"Tem sorvete?", "O que deseja", "sorvete → gelado"}, // not on the menu: the fall-back line
            {"Quanto é?", "dois euros e dez", ""},
        };
        for (const auto& line : lines) {
            const Reply reply = m_http->postJson("/api/coach", turn("cafe", line.said), m_token);
            QCOMPARE(reply.status, 200);
            QVERIFY2(reply.json.value("reply").toString().contains(line.replyHas, Qt::CaseInsensitive),
                     qPrintable(reply.json.value("reply").toString()));
            // Any text contains the empty string, so the next check only matters when a note is
            // expected; this one makes sure no note appears when none is.
            QCOMPARE(reply.json.value("note").toString().isEmpty(), line.noteHas.isEmpty());
            QVERIFY(reply.json.value("note").toString().contains(line.noteHas));
        }

        // Stopping returns a recap of the whole scene: the corrections, the words used and the
        // scene's title.
        const Reply stopped = m_http->postJson("/api/coach", {{"stop", true}, {"ui", "en"}}, m_token);
        QCOMPARE(stopped.status, 200);
        const QString recap = stopped.json.value("recap").toString();
        QVERIFY2(recap.contains("sorvete → gelado") && recap.contains("bica") && recap.contains("No café"),
                 qPrintable(recap));
        // Nothing open any more: an empty recap.
        QCOMPARE(m_http->postJson("/api/coach", {{"stop", true}}, m_token).json.value("recap").toString(),
                 QString());
    }

    // Opens a scene on the shared server and says one line, then stops and restarts the server on
    // the same data directory.
    void openScene_survivesARestart() {
        QCOMPARE(m_http->postJson("/api/coach", turn("padaria", {}), m_token).status, 200);
        QCOMPARE(
            m_http->postJson("/api/coach", turn("padaria", "Queria um pão e um sorvete."), m_token).status,
            200);
        QVERIFY(m_server.stop());
        QVERIFY(m_server.start(m_data.path()));
        // The restarted server may listen on another port, so the client is pointed at it again.
        m_http->setBaseUrl(m_server.baseUrl());
        const QString recap =
            m_http->postJson("/api/coach", {{"stop", true}}, m_token).json.value("recap").toString();
        // The recap after the restart still holds the correction and the scene, so the open scene
        // was kept in the data directory.
        QVERIFY2(recap.contains("sorvete → gelado") && recap.contains("Na padaria"), qPrintable(recap));
    }

    void badRequests_areRefused_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<int>("status");
        // The text only marks rows that use the shared token; its value is never sent, as m_token
        // is used instead.
        const QByteArray ok = "ok";
        QTest::newRow("no token") << QByteArray(R"({"stop":true})") << QByteArray() << 401;
        QTest::newRow("unknown scene")
            << QByteArray(R"({"course":"pt","scenario":"lua","level":"normal","start":true})") << ok << 404;
        QTest::newRow("scene of the other course")
            << QByteArray(R"({"course":"en","scenario":"cafe","level":"normal","start":true})") << ok << 404;
        QTest::newRow("unknown pace")
            << QByteArray(R"({"course":"pt","scenario":"cafe","level":"fast","start":true})") << ok << 400;
        QTest::newRow("no message") << QByteArray(R"({"course":"pt","scenario":"cafe","level":"normal"})")
                                    << ok << 400;
        QTest::newRow("message not a text")
            << QByteArray(R"({"course":"pt","scenario":"cafe","level":"normal","message":7})") << ok << 400;
        QTest::newRow("unknown course")
            << QByteArray(R"({"course":"fr","scenario":"cafe","level":"normal","start":true})") << ok << 400;
    }
    void badRequests_areRefused() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, token);
        QFETCH(int, status);
        const Reply reply = m_http->post("/api/coach", body, token.isEmpty() ? QByteArray() : m_token);
        QCOMPARE(reply.status, status);
        QVERIFY(!reply.error().isEmpty());
    }

    // Its own server and data directory, so the model flags do not reach the shared server.
    void modelAdapter_speaksTheChatProtocol_andFallsBack() {
        ChatLoopback model("Claro! Uma bica e um pastel de nata?");
        QVERIFY(model.listen());
        QTemporaryDir data;
        ServerProcess server;
        // --coach-llm gives the loopback's base URL and --coach-llm-model the model name, which
        // must appear in the request.
        QVERIFY(server.start(data.path(), {}, {"--coach-llm", model.baseUrl(), "--coach-llm-model", "tiny"}));
        HttpClient http(server.baseUrl());
        const QByteArray token = http.createAccount();

        QCOMPARE(http.postJson("/api/coach", turn("cafe", {}), token).status, 200);
        const Reply reply = http.postJson("/api/coach", turn("cafe", "Queria um sorvete."), token);
        QCOMPARE(reply.status, 200);
        // The model's reply is passed through word for word, while the correction note still comes
        // alongside it.
        QCOMPARE(reply.json.value("reply").toString(),
                 QStringLiteral("Claro! Uma bica e um pastel de nata?"));
        QVERIFY(reply.json.value("note").toString().contains("sorvete → gelado"));

        QCOMPARE(model.lastPath(), QByteArray("/v1/chat/completions"));
        const QJsonObject request = model.lastRequest();
        QCOMPARE(request.value("model").toString(), QStringLiteral("tiny"));
        const QJsonArray messages = request.value("messages").toArray();
        // Three messages: the scene prompt as system, the opening line as assistant, and the
        // learner's line as user.
        QCOMPARE(messages.size(), 3);
        QCOMPARE(messages[0].toObject().value("role").toString(), QStringLiteral("system"));
        QVERIFY(messages[0].toObject().value("content").toString().contains("No café"));
        QCOMPARE(messages[1].toObject().value("content").toString(),
                 QStringLiteral("Bom dia! O que vai ser?"));
        QCOMPARE(messages[1].toObject().value("role").toString(), QStringLiteral("assistant"));
        QCOMPARE(messages[2].toObject().value("role").toString(), QStringLiteral("user"));
        QCOMPARE(messages[2].toObject().value("content").toString(), QStringLiteral("Queria um sorvete."));

        // The model's server is gone: the scripted coach answers the same line.
        model.close();
        // With the loopback closed the request to the model fails; the server must still answer
        // 200 with the scripted reply.
        const Reply fallback = http.postJson("/api/coach", turn("cafe", "Quanto é?"), token);
        QCOMPARE(fallback.status, 200);
        QVERIFY2(fallback.json.value("reply").toString().contains("dois euros e dez"),
                 qPrintable(fallback.json.value("reply").toString()));
    }

private:
    // Declared first, so it is destroyed after m_server and m_http.
    QTemporaryDir m_data;
    ServerProcess m_server;
    std::unique_ptr<HttpClient> m_http;
    QByteArray m_token;
};

QTEST_GUILESS_MAIN(ServerCoachTest)
#include "tst_server_coach.moc"
