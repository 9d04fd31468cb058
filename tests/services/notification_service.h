#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace tovira::test {

// A desktop notification service of the test's own, on a connection of its own to the session
// bus, that keeps what it is asked to show.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    static inline const QString kServiceName = QStringLiteral("org.freedesktop.Notifications");

    QStringList shown; // "title: body"
    QStringList capabilities{QStringLiteral("body")};
    // Run while a notification is being shown, before the caller gets its answer.
    std::function<void()> whileShowing;

    // Puts the service on the bus (or takes it off).
    bool serve(QDBusConnection& bus, bool up) {
        if (!up)
            return bus.unregisterService(kServiceName);
        const QString path = QStringLiteral("/org/freedesktop/Notifications");
        return (bus.objectRegisteredAt(path) ||
                bus.registerObject(path, this, QDBusConnection::ExportAllSlots)) &&
               bus.registerService(kServiceName);
    }

public Q_SLOTS:
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap&, int) {
        shown.append(summary + QStringLiteral(": ") + body);
        if (whileShowing)
            whileShowing();
        return uint(shown.size());
    }
    QStringList GetCapabilities() { return capabilities; }
};

} // namespace tovira::test
