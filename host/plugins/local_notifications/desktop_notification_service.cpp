/*
 * Sends notifications to the freedesktop notification service over the session D-Bus. Each send
 * first asks GetCapabilities, so that bodyFor can escape the body for a service that reads markup,
 * and then calls Notify with the same app name, icon and desktop-entry hint.
 * showDesktopNotification does this without blocking and sends Notify without waiting for an
 * answer. showDesktopNotificationAndWait blocks on both calls. notificationServiceAnswers only
 * checks that GetCapabilities gets a reply. Every call gives up after kAnswerLimitMs.
 */
#include "desktop_notification_service.h"

#include <QCoroDBusPendingCall>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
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

// A service that reads markup in the body would take a term's "&" or "<" for it: the body goes
// escaped to such a service, and as written to any other.
QString bodyFor(const QString& body, const QDBusMessage& capabilities) {
    // A failed or timed-out capabilities call comes back as an error message, not a reply, so in
    // that case the body goes unescaped.
    const bool readsMarkup =
        capabilities.type() == QDBusMessage::ReplyMessage && !capabilities.arguments().isEmpty() &&
        capabilities.arguments().first().toStringList().contains(QStringLiteral("body-markup"));
    return readsMarkup ? body.toHtmlEscaped() : body;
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
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto* capabilities =
        new QDBusPendingCallWatcher(bus.asyncCall(call(QStringLiteral("GetCapabilities")), kAnswerLimitMs));
    // The watcher serves as its own context and schedules its deletion in the slot, so it lives
    // until the answer, the error or the timeout arrives.
    QObject::connect(capabilities, &QDBusPendingCallWatcher::finished, capabilities,
                     [title, body](QDBusPendingCallWatcher* answer) {
                         answer->deleteLater();
                         QDBusConnection::sessionBus().send(
                             notifyCall(title, bodyFor(body, answer->reply())));
                     });
}

bool showDesktopNotificationAndWait(const QString& title, const QString& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusMessage capabilities =
        bus.call(call(QStringLiteral("GetCapabilities")), QDBus::Block, kAnswerLimitMs);
    const QDBusMessage reply =
        bus.call(notifyCall(title, bodyFor(body, capabilities)), QDBus::Block, kAnswerLimitMs);
    // An error reply, or no answer within five seconds, gives false.
    return reply.type() == QDBusMessage::ReplyMessage;
}

QCoro::Task<bool> notificationServiceAnswers() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus there is no service to ask, so no call is made.
    if (!bus.isConnected())
        co_return false;
    const QDBusPendingCall pending = bus.asyncCall(call(QStringLiteral("GetCapabilities")), kAnswerLimitMs);
    const QDBusMessage reply = co_await pending;
    co_return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace tovira::host
