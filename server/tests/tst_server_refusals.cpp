// What the server refuses before any handler runs, and what it keeps to itself: raw requests
// with hostile heads and bodies, another site's browser, a second server on a taken port, the
// data folder's permissions, and an answer sent twice.

#include "support/http_client.h"
#include "support/server_process.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Sends `bytes` on a fresh connection and reads until the server closes it, or `waitMs` ends
// (a kept-alive connection stays open; one answer is all a case needs). At "%C" it stops
// sending until the server has answered something, as a client that expects 100-continue does.
QByteArray exchange(int port, const QByteArray& bytes, int waitMs = 3000) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!socket.waitForConnected(3000))
        return {};
    QByteArray out;
    // "%C" marks where to pause; the two bytes of the marker themselves are never sent, hence the
    // +2 below.
    const qsizetype pause = bytes.indexOf("%C");
    socket.write(pause < 0 ? bytes : bytes.left(pause));
    socket.waitForBytesWritten(3000);
    if (pause >= 0) {
        // If no interim reply comes within 3 s, the body is sent anyway and the final check sees
        // what arrived.
        if (socket.waitForReadyRead(3000))
            out += socket.readAll();
        socket.write(bytes.mid(pause + 2));
        socket.waitForBytesWritten(3000);
    }
    const QDeadlineTimer deadline(waitMs);
    // Stops on the server closing, on the deadline, or once a whole reply with a Content-Length
    // has arrived.
    while (!deadline.hasExpired() && socket.state() == QAbstractSocket::ConnectedState) {
        if (socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            out += socket.readAll();
        const qsizetype headEnd = out.indexOf("\r\n\r\n");
        const qsizetype length = out.indexOf("Content-Length: ");
        // While the buffer starts with an interim 100 reply, this check is skipped and reading
        // goes on until close or the deadline.
        if (headEnd >= 0 && length >= 0 && !out.startsWith("HTTP/1.1 100")) {
            // 16 is the length of "Content-Length: "; e.g. "Content-Length: 42\r\n" yields 42, and
            // the reply is complete once its size reaches headEnd + 4 + 42.
            const qsizetype bodyLength =
                out.mid(length + 16, out.indexOf("\r\n", length) - length - 16).toLongLong();
            if (out.size() >= headEnd + 4 + bodyLength)
                break;
        }
    }
    // Picks up bytes that arrived after the last wait ended.
    out += socket.readAll();
    return out;
}

// Gives 0 for an empty answer, which is what a refused or dropped connection yields.
int statusOf(const QByteArray& answer) {
    // After an interim "100 Continue", the final status line follows.
    const QByteArray final =
        answer.startsWith("HTTP/1.1 100") ? answer.mid(answer.indexOf("\r\n\r\n") + 4) : answer;
    // "HTTP/1.1 " is 9 bytes, so the three digits of the status code follow it.
    return final.mid(9, 3).toInt();
}

// Keeps the permission bits along with setuid, setgid and sticky; a failed stat gives 0, so a
// missing file never matches 0600 or 0700.
mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

} // namespace

// All slots share one server, started in initTestCase on a "data" subfolder, which
// dataFolder_isPrivate later inspects.
class ServerRefusalsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void rawRequests_data();
    void rawRequests();
    void slowHead_isCutOff();
    void secondServerOnTakenPort_exitsWithMessage();
    void dataFolder_isPrivate();
    void repeatedAnswerId_isRecordedOnce();

private:
    QTemporaryDir m_dir;
    ServerProcess m_server;
    int m_port = 0;
};

void ServerRefusalsTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY2(m_server.start(m_dir.path() + "/data"), m_server.output().constData());
    // Takes what follows the last colon of the base URL as the port, for raw sockets and Host
    // lines.
    m_port = m_server.baseUrl().section(':', -1).toInt();
}

void ServerRefusalsTest::cleanupTestCase() {
    QVERIFY(m_server.stop());
}

// "%H" and "%P" are filled in by rawRequests, "%C" by exchange; an empty answerHas is contained in
// any reply.
void ServerRefusalsTest::rawRequests_data() {
    QTest::addColumn<QByteArray>("request"); // "%H" stands for a correct Host line
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answerHas");
    QTest::addColumn<bool>("continued"); // whether "100 Continue" must come first

    const QByteArray deck = "GET /api/deck?course=pt&limit=1 HTTP/1.1\r\n";
    const QByteArray json = "Content-Type: application/json\r\n";
    const QByteArray device = R"({"courses":"pt"})";
    const QByteArray deviceLength = "Content-Length: " + QByteArray::number(device.size()) + "\r\n";
    // Builds `count` header lines with values of `size` bytes. With the Host line from "%H", 99 of
    // them make 100 fields (accepted) and 100 make 101 (431).
    auto fields = [](int count, int size) {
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += "X-Field-" + QByteArray::number(i) + ": " + QByteArray(size, 'v') + "\r\n";
        return out;
    };

    QTest::newRow("plain") << deck + "%H\r\n" << 200 << QByteArray("pt-basics") << false;
    QTest::newRow("100 fields") << deck + "%H" + fields(99, 10) + "\r\n" << 200 << QByteArray() << false;
    QTest::newRow("101 fields") << deck + "%H" + fields(100, 10) + "\r\n"
                                << 431 << QByteArray("\"error\"") << false;
    QTest::newRow("ten thousand fields") << deck + "%H" + fields(10000, 1) + "\r\n"
                                         << 431 << QByteArray() << false;
    // Worked: 90 values of 800 bytes come to 72,000 bytes, over 65,536, while staying under the
    // field count that is allowed.
    QTest::newRow("over 64 KiB of fields") << deck + "%H" + fields(90, 800) + "\r\n"
                                           << 431 << QByteArray() << false;
    QTest::newRow("one huge field") << deck + "%H" + fields(1, 20000) + "\r\n"
                                    << 431 << QByteArray() << false;
    // The NUL is appended on its own because a string literal would end at it.
    QByteArray nul = "GET /api/progress HTTP/1.1\r\n%Hx-device-token: abc";
    nul += '\0';
    nul += "def\r\n\r\n";
    QTest::newRow("NUL in a token") << nul << 400 << QByteArray("NUL") << false;
    QTest::newRow("negative length") << "POST /api/device HTTP/1.1\r\n%H" + json +
                                            "Content-Length: -5\r\n\r\n"
                                     << 400 << QByteArray("Content-Length") << false;
    // Two Content-Length lines are refused even when their values agree.
    QTest::newRow("doubled length") << "POST /api/device HTTP/1.1\r\n%H" + json + deviceLength +
                                           deviceLength + "\r\n" + device
                                    << 400 << QByteArray("Content-Length") << false;
    // A declared body far over the limit is refused at once, with no 100 Continue first, and no
    // body is ever sent.
    QTest::newRow("expect: huge body") << "POST /api/device HTTP/1.1\r\n%H" + json +
                                              "Content-Length: 100000000\r\nExpect: 100-continue\r\n\r\n"
                                       << 400 << QByteArray("too large") << false;
    // Here the server must send 100 Continue before the body, which exchange waits for at "%C".
    QTest::newRow("expect: small body")
        << "POST /api/device HTTP/1.1\r\n%H" + json + deviceLength + "Expect: 100-continue\r\n\r\n%C" + device
        << 200 << QByteArray("token") << true;
    // Another host name, another port or no Host line gets 421, while localhost on the right port
    // is accepted.
    QTest::newRow("host: another name") << deck + "Host: tovira.example:%P\r\n\r\n"
                                        << 421 << QByteArray() << false;
    QTest::newRow("host: another port") << deck + "Host: 127.0.0.1:1\r\n\r\n" << 421 << QByteArray() << false;
    QTest::newRow("host: missing") << deck + "\r\n" << 421 << QByteArray() << false;
    QTest::newRow("host: localhost") << deck + "Host: localhost:%P\r\n\r\n" << 200 << QByteArray() << false;
    // A foreign Origin or "null" gets 403; the server's own origin passes.
    QTest::newRow("origin: another site") << deck + "%HOrigin: https://tovira.example\r\n\r\n"
                                          << 403 << QByteArray() << false;
    QTest::newRow("origin: null") << deck + "%HOrigin: null\r\n\r\n" << 403 << QByteArray() << false;
    QTest::newRow("origin: its own") << deck + "%HOrigin: http://127.0.0.1:%P\r\n\r\n"
                                     << 200 << QByteArray() << false;
    // JSON declared as text/plain or as a form gets 415, while a charset parameter on
    // application/json is accepted.
    QTest::newRow("json as text/plain")
        << "POST /api/device HTTP/1.1\r\n%HContent-Type: text/plain\r\n" + deviceLength + "\r\n" + device
        << 415 << QByteArray() << false;
    QTest::newRow("json as a form")
        << QByteArray("POST /api/tts HTTP/1.1\r\n%HContent-Type: "
                      "application/x-www-form-urlencoded\r\nContent-Length: 3\r\n\r\na=b")
        << 415 << QByteArray() << false;
    QTest::newRow("json with a charset") << "POST /api/device HTTP/1.1\r\n%HContent-Type: application/json; "
                                            "charset=utf-8\r\n" +
                                                deviceLength + "\r\n" + device
                                         << 200 << QByteArray("token") << false;
    // 405 replies must list the allowed methods, and a GET endpoint also allows HEAD.
    QTest::newRow("GET on a POST endpoint")
        << QByteArray("GET /api/answer HTTP/1.1\r\n%H\r\n") << 405 << QByteArray("Allow: POST\r\n") << false;
    QTest::newRow("DELETE on a GET endpoint") << QByteArray("DELETE /api/deck?course=pt HTTP/1.1\r\n%H\r\n")
                                              << 405 << QByteArray("Allow: GET, HEAD\r\n") << false;
    QTest::newRow("no such path") << QByteArray("GET /api/nothing HTTP/1.1\r\n%H\r\n") << 404 << QByteArray()
                                  << false;
    // Range is ignored for JSON, honoured for one range of a page (206), and a long list of ranges
    // gets the whole page.
    QTest::newRow("range on JSON") << deck + "%HRange: bytes=0-10\r\n\r\n"
                                   << 200 << QByteArray("pt-basics") << false;
    QTest::newRow("one range of a page") << QByteArray("GET / HTTP/1.1\r\n%HRange: bytes=0-9\r\n\r\n") << 206
                                         << QByteArray("Content-Range: bytes 0-9/") << false;
    // Worked: starting at 8 bytes and adding 3 per ",0-" until the size reaches 8000 gives 2,665
    // ranges in exactly 8,000 bytes.
    QByteArray ranges = "bytes=0-";
    while (ranges.size() < 8000)
        ranges += ",0-";
    QTest::newRow("a list of ranges of a page") << "GET / HTTP/1.1\r\n%HRange: " + ranges + "\r\n\r\n"
                                                << 200 << QByteArray("</html>") << false;
    // A chunked body is refused with 411, which asks for a Content-Length instead.
    QTest::newRow("chunked body") << "POST /api/device HTTP/1.1\r\n%H" + json +
                                         "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n"
                                  << 411 << QByteArray() << false;
}

void ServerRefusalsTest::rawRequests() {
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    QFETCH(QByteArray, answerHas);
    QFETCH(bool, continued);
    const QByteArray port = QByteArray::number(m_port);
    // The fetched row is edited in place, so each row's placeholders take the port of this run's
    // server.
    request.replace("%H", "Host: 127.0.0.1:" + port + "\r\n").replace("%P", port);

    const QByteArray answer = exchange(m_port, request);
    QVERIFY2(statusOf(answer) == status, answer.left(300).constData());
    QVERIFY2(answer.contains(answerHas), answer.left(300).constData());
    // A 100 Continue must appear exactly where the row expects it, never elsewhere.
    QCOMPARE(answer.startsWith("HTTP/1.1 100 Continue\r\n"), continued);
    // Every refusal must be a JSON error object, not a bare status.
    if (status >= 400)
        QVERIFY2(answer.contains("application/json") && answer.contains("\"error\""), answer.constData());
    // The server still answers the next client.
    QCOMPARE(statusOf(exchange(m_port, "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n")), 200);
}

// The half-sent head stays open on its own connection while a second connection is served, so the
// stalled one must not tie up the only way to be answered.
void ServerRefusalsTest::slowHead_isCutOff() {
    // A head that never ends holds a socket for a few seconds at most, and no worker meanwhile.
    QTcpSocket slow;
    slow.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_port));
    QVERIFY(slow.waitForConnected(3000));
    slow.write("GET / HTTP/1.1\r\nHost: 127.0.0.1:");
    QVERIFY(slow.waitForBytesWritten(3000));
    QCOMPARE(statusOf(exchange(m_port, "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(m_port) +
                                           "\r\n\r\n")),
             200);
    QByteArray answer;
    const QDeadlineTimer deadline(15000);
    // Ends when the server closes the stalled socket, at most 15 s, after it has sent 408.
    while (!deadline.hasExpired() && slow.state() == QAbstractSocket::ConnectedState) {
        slow.waitForReadyRead(500);
        answer += slow.readAll();
    }
    QCOMPARE(statusOf(answer), 408);
}

// Runs a second server on the taken port with its own data folder; it must exit non-zero and name
// the address on stderr.
void ServerRefusalsTest::secondServerOnTakenPort_exitsWithMessage() {
    QByteArray err;
    const int code =
        ServerProcess::run({"--port", QString::number(m_port), "--data", m_dir.path() + "/second",
                            "--content", ServerProcess::fixtureContent()},
                           nullptr, &err);
    QVERIFY(code != 0);
    QVERIFY2(err.contains("cannot listen on 127.0.0.1:" + QByteArray::number(m_port)), err.constData());
    QVERIFY2(err.contains("already in use"), err.constData());
    // Every request still reaches the one server (none answers "unknown token").
    HttpClient http(m_server.baseUrl());
    const QByteArray token = http.createAccount();
    // Had the second server taken over the port, some of these requests would reach it and its
    // data would not know the token.
    for (int i = 0; i < 20; ++i)
        QCOMPARE(http.get("/api/progress", token).status, 200);
}

// The folder must be 0700, and the database file and its write-ahead log 0600.
void ServerRefusalsTest::dataFolder_isPrivate() {
    const QString fresh = m_dir.path() + "/data";
    QCOMPARE(modeOf(fresh), mode_t(0700));
    QCOMPARE(modeOf(fresh + "/tovira.db"), mode_t(0600));
    QCOMPARE(modeOf(fresh + "/tovira.db-wal"), mode_t(0600));

    // A folder left open by an earlier version is closed at start.
    const QString old = m_dir.path() + "/old";
    // The link run must exit 0 and leave the folder and database behind, since the chmod calls
    // below must succeed on them.
    QVERIFY(ServerProcess::run({"link", "--data", old}, nullptr, nullptr) == 0);
    QVERIFY(::chmod(QFile::encodeName(old).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(old + "/tovira.db").constData(), 0644) == 0);
    // Starting the server on the opened folder must bring both modes back to 0700 and 0600.
    ServerProcess server;
    QVERIFY2(server.start(old), server.output().constData());
    QCOMPARE(modeOf(old), mode_t(0700));
    QCOMPARE(modeOf(old + "/tovira.db"), mode_t(0600));
    QVERIFY(server.stop());
}

void ServerRefusalsTest::repeatedAnswerId_isRecordedOnce() {
    HttpClient http(m_server.baseUrl());
    const QByteArray token = http.createAccount();
    const QString id = QStringLiteral("5d0c6c4e-6a43-4a8e-9a56-2f1a0c0b7d11");
    const QJsonObject named{
        {"card_id", "pt-basics-ola"}, {"grade", 3}, {"exercise", "app_term_trans"}, {"answer_id", id}};

    const Reply first = http.postJson("/api/answer", named, token);
    QCOMPARE(first.status, 200);
    // The reply was lost and the answer comes again, even later and with another grade.
    QJsonObject again = named;
    again["grade"] = 1;
    const Reply repeat = http.postJson("/api/answer", again, token);
    QCOMPARE(repeat.status, 200);
    // A repeat of the same answer_id must get the first reply byte for byte and leave the count at
    // 1, even though its grade differs.
    QCOMPARE(repeat.body, first.body);
    QCOMPARE(http.get("/api/progress", token).json.value("answers").toInt(), 1);

    QJsonObject otherCard = named;
    otherCard["card_id"] = "pt-basics-sim";
    // Reusing the id for another card is a conflict rather than a repeat; an id that is not text
    // is rejected outright.
    QCOMPARE(http.postJson("/api/answer", otherCard, token).status, 409);
    QJsonObject notText = named;
    notText["answer_id"] = 42;
    QCOMPARE(http.postJson("/api/answer", notText, token).status, 400);

    // Another account may use the same id; answers without one are each recorded.
    const QByteArray other = http.createAccount();
    QCOMPARE(http.postJson("/api/answer", named, other).status, 200);
    QJsonObject unnamed = named;
    unnamed.remove("answer_id");
    QCOMPARE(http.postJson("/api/answer", unnamed, token).status, 200);
    QCOMPARE(http.postJson("/api/answer", unnamed, token).status, 200);
    // Worked: the named answer plus two unnamed ones make 3 for this account; the other account
    // has its own 1.
    QCOMPARE(http.get("/api/progress", token).json.value("answers").toInt(), 3);
    QCOMPARE(http.get("/api/progress", other).json.value("answers").toInt(), 1);
}

QTEST_GUILESS_MAIN(ServerRefusalsTest)
#include "tst_server_refusals.moc"
