#include "local_socket_deep_links.h"

#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

namespace tovira::host {

namespace {
constexpr int kConnectWaitMs = 1000;
// A link is a short text; anything longer is not one of ours.
constexpr qint64 kMaxLinkBytes = 64 * 1024;
} // namespace

LocalSocketDeepLinks::LocalSocketDeepLinks(QString instanceName, QString initialLink, QObject* parent)
    : DeepLinks(parent)
    , m_instanceName(std::move(instanceName))
    , m_initialLink(std::move(initialLink)) {
    connect(&m_server, &QLocalServer::newConnection, this, &LocalSocketDeepLinks::_onConnection);
}

QString LocalSocketDeepLinks::defaultInstanceName() {
    // The user's runtime folder is private to the user: no one else can take the name first, as
    // they could in the shared temporary folder.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QStringLiteral("/tovira-links");
}

QString LocalSocketDeepLinks::linkFromArguments(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (QUrl(arguments[i]).scheme() == u"tovira")
            return arguments[i];
    }
    return {};
}

bool LocalSocketDeepLinks::forwardToRunningInstance(const QString& instanceName, const QString& link) {
    QLocalSocket socket;
    socket.connectToServer(instanceName);
    if (!socket.waitForConnected(kConnectWaitMs))
        return false;
    socket.write(link.toUtf8());
    socket.flush();
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectWaitMs);
    return true;
}

bool LocalSocketDeepLinks::listen() {
    // A running instance keeps its socket, which listening would replace: it is only raised, as
    // by any later launch.
    if (forwardToRunningInstance(m_instanceName, QString()))
        return false;
    // Only this user's processes may hand us links.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server.listen(m_instanceName))
        return true;
    // A socket left behind by an instance that crashed.
    QLocalServer::removeServer(m_instanceName);
    return m_server.listen(m_instanceName);
}

void LocalSocketDeepLinks::_onConnection() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto data = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [socket, data] {
            data->append(socket->readAll());
            if (data->size() > kMaxLinkBytes)
                socket->abort();
        });
        QPointer<LocalSocketDeepLinks> self(this);
        connect(socket, &QLocalSocket::disconnected, this, [self, socket, data] {
            data->append(socket->readAll());
            if (!self || data->size() > kMaxLinkBytes)
                return;
            Q_EMIT self->activationRequested();
            const QString link = QString::fromUtf8(*data);
            if (!link.isEmpty())
                Q_EMIT self->linkReceived(link);
        });
    }
}

} // namespace tovira::host
