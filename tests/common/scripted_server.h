/*
 * Serves scripted HTTP answers on a loopback port, for tests that must choose every reply, delay
 * and cut-off. Bytes from each accepted socket collect in a per-socket buffer until a full request
 * (headers plus a Content-Length body) is there. The request is then recorded, passed to the
 * handler, and the handler's Reply is written from a timer, so the answer always comes on a later
 * turn of the event loop. Requests from all connections are recorded in arrival order, each before
 * its handler runs.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

namespace tovira::test {

// A loopback HTTP server that answers exactly the bytes a test scripts, on a later turn of the
// event loop, and records every request it receives.
class ScriptedServer : public QObject {
public:
    // One parsed request; method and target are left empty when the request line has fewer parts.
    struct Request {
        QByteArray method;
        QByteArray target;                     // path with its query, as sent
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    // What the handler returns for one request; the bytes are written as they are, so a test can
    // send malformed or truncated answers.
    struct Reply {
        QByteArray bytes; // the whole answer, status line included
        int delayMs = 0;  // wait before answering
        bool cut = false; // close the connection after sending the bytes, mid-answer
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit ScriptedServer(Handler handler)
        : m_handler(std::move(handler)) {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // Takes every pending connection, since one newConnection signal can stand for
            // several.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { _read(socket); });
                // A socket deletes itself once the peer hangs up; the QPointer in _read covers
                // replies still waiting on their timer.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    [[nodiscard]] QString url() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    [[nodiscard]] const QList<Request>& requests() const { return m_requests; }

    // A complete answer with a body and its length.
    static QByteArray answer(int status, const QByteArray& body,
                             const QByteArray& type = "application/json") {
        // The reason phrase is a fixed X. For answer(200, "{}") this gives Content-Length: 2
        // followed by the two body bytes.
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + type +
               "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }

private:
    // Runs on each readyRead with whatever has arrived. It loops so that several requests in one
    // chunk each get a reply, and returns while the buffer holds only part of a request, to wait
    // for more bytes.
    void _read(QTcpSocket* socket) {
        QByteArray& buffer = m_buffers[socket];
        buffer.append(socket->readAll());
        for (;;) {
            const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            Request request;
            // Lines are split on LF only; the trimmed() calls below strip the CR of each CRLF.
            const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
            const QList<QByteArray> first = lines.first().trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                           lines[i].mid(colon + 1).trimmed());
            }
            // A missing or non-numeric Content-Length counts as 0, so a request without a body is
            // complete at the blank line.
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            // For example, headers ending at offset 100 with a length of 5 need 109 bytes in the
            // buffer before the request is taken.
            if (buffer.size() < headerEnd + 4 + length)
                return;
            request.body = buffer.mid(headerEnd + 4, length);
            // Drops the request just parsed, so the next pass of the loop starts at the following
            // one.
            buffer.remove(0, headerEnd + 4 + length);
            m_requests.append(request);
            const Reply reply = m_handler(request);
            // The socket may be gone when the timer fires, after the peer disconnected and
            // deleteLater ran; the guard then makes the reply a no-op.
            QPointer<QTcpSocket> guarded(socket);
            // A delay of 0 still defers to the event loop, so a reply never arrives inside the
            // readyRead that produced it.
            QTimer::singleShot(reply.delayMs, this, [guarded, reply] {
                if (!guarded)
                    return;
                guarded->write(reply.bytes);
                guarded->flush();
                // Closing right after the bytes lets a test send a half answer that the client
                // sees end early.
                if (reply.cut)
                    guarded->disconnectFromHost();
            });
        }
    }

    Handler m_handler;
    QTcpServer m_server;
    // Unparsed input per socket, keyed by the socket pointer.
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<Request> m_requests;
};

} // namespace tovira::test
