#include "desktop_notification_service.h"

#include <QCoroDBusPendingCall>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>

namespace tovira::host {

namespace {

constexpr int kAnswerLimitMs = 5000;

QDBusMessage call(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                          QStringLiteral("/org/freedesktop/Notifications"),
                                          QStringLiteral("org.freedesktop.Notifications"), method);
}

QDBusMessage notifyCall(const QString& title, const QString& body) {
    QDBusMessage notify = call(QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("tovira")}};
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the
    // service decides).
    notify << QStringLiteral("Tovira") << 0U << QStringLiteral("tovira") << title << body << QStringList()
           << hints << -1;
    return notify;
}

} // namespace

void showDesktopNotification(const QString& title, const QString& body) {
    QDBusConnection::sessionBus().send(notifyCall(title, body));
}

bool showDesktopNotificationAndWait(const QString& title, const QString& body) {
    const QDBusMessage reply =
        QDBusConnection::sessionBus().call(notifyCall(title, body), QDBus::Block, kAnswerLimitMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

QCoro::Task<bool> notificationServiceAnswers() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return false;
    const QDBusPendingCall pending = bus.asyncCall(call(QStringLiteral("GetCapabilities")), kAnswerLimitMs);
    const QDBusMessage reply = co_await pending;
    co_return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace tovira::host
