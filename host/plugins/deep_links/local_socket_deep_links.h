#pragma once

#include "platform/deep_links.h"

#include <QLocalServer>
#include <QString>

namespace tovira::host {

// Deep links on the desktop: the first instance listens on a local socket of the user's own; a later
// launch hands its link (possibly none) to it and exits, so there is one window.
class LocalSocketDeepLinks : public DeepLinks {
    Q_OBJECT
public:
    LocalSocketDeepLinks(QString instanceName, QString initialLink, QObject* parent = nullptr);

    // The local socket for this user: a path in the user's runtime folder.
    [[nodiscard]] static QString defaultInstanceName();
    // The first "tovira:" link among the program's arguments, or an empty text.
    [[nodiscard]] static QString linkFromArguments(const QStringList& arguments);
    // Hands the link to a running instance; false when none is running.
    static bool forwardToRunningInstance(const QString& instanceName, const QString& link);

    [[nodiscard]] QString initialLink() const override { return m_initialLink; }
    // Starts answering later launches; false when the socket cannot be opened or another
    // instance answers on it.
    bool listen();

Q_SIGNALS:
    // A later launch asked for the window.
    void activationRequested();

private:
    void _onConnection();

    QString m_instanceName;
    QString m_initialLink;
    QLocalServer m_server;
};

} // namespace tovira::host
