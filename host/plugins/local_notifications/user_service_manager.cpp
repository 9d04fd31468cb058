/*
 * Talks to systemd's user manager on the session bus and keeps the two reminder unit files in the
 * user's unit folder. Every D-Bus call is asynchronous and waits at most five seconds. Installing
 * writes both files, reloads, enables the timer and restarts it. Removing stops and disables the
 * timer, deletes both files and reloads. Each refused call throws NotificationError, so an
 * awaiting caller sees the first failing step and the steps after it do not run.
 */
#include "user_service_manager.h"

#include "platform/local_notifications.h"
#include "reminder_units.h"

#include <QCoroDBusPendingCall>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace tovira::host::user_services {

namespace {

// This is the longest wait for each answer, in milliseconds. A manager that hangs thus becomes an
// error instead of a coroutine that never resumes.
constexpr int kAnswerLimitMs = 5000;

QDBusMessage managerCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.systemd1"),
                                          QStringLiteral("/org/freedesktop/systemd1"),
                                          QStringLiteral("org.freedesktop.systemd1.Manager"), method);
}

// Sends the call and throws when the manager refuses it or does not answer.
QCoro::Task<> call(QDBusMessage message) {
    // The message is taken by value, so it stays alive across the suspension and its member name
    // can go into the error text.
    const QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(message, kAnswerLimitMs);
    const QDBusMessage reply = co_await pending;
    // Any reply that is not a method return is thrown with the manager's message. That includes an
    // error reply and a timed-out call, which Qt delivers as an error message.
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw NotificationError(
            ("The user service manager refused " + message.member() + ": " + reply.errorMessage())
                .toStdString());
}

QString unitPath(const char* name) {
    return unitFolder() + QLatin1Char('/') + QLatin1String(name);
}

// QSaveFile writes to a temporary file and renames it only on commit, so the unit folder never
// holds a half-written unit. A short write or a failed commit leaves the old file in place.
void writeUnit(const QString& path, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw NotificationError("The reminder timer could not be written");
}

} // namespace

// GenericConfigLocation follows XDG_CONFIG_HOME, so this is usually ~/.config/systemd/user.
QString unitFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/systemd/user");
}

QCoro::Task<bool> answers() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus there is no user manager to ask, and no call is sent.
    if (!bus.isConnected())
        co_return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    // Reading the manager's Version property only serves as a probe. Any proper reply shows that a
    // manager answers, and the value itself is not used.
    get << QStringLiteral("org.freedesktop.systemd1.Manager") << QStringLiteral("Version");
    const QDBusPendingCall pending = bus.asyncCall(get, kAnswerLimitMs);
    const QDBusMessage reply = co_await pending;
    co_return reply.type() == QDBusMessage::ReplyMessage;
}

QCoro::Task<> installReminderTimer(QString timerUnit, QString serviceUnit) {
    if (!QDir().mkpath(unitFolder()))
        throw NotificationError("No folder for the reminder timer");
    // Both files must be in place before Reload, because Reload is what makes the manager read the
    // new text.
    writeUnit(unitPath(kReminderServiceName), serviceUnit);
    writeUnit(unitPath(kReminderTimerName), timerUnit);
    co_await call(managerCall(QStringLiteral("Reload")));
    QDBusMessage enable = managerCall(QStringLiteral("EnableUnitFiles"));
    // EnableUnitFiles takes the unit list, runtime=false so the enablement lasts beyond the
    // current boot, and force=true so existing links are replaced.
    enable << QStringList{QLatin1String(kReminderTimerName)} << false << true;
    co_await call(enable);
    // A restart makes the timer take the new calendar at once.
    QDBusMessage restart = managerCall(QStringLiteral("RestartUnit"));
    // In "replace" job mode, a job already queued for the timer gives way to this restart.
    restart << QLatin1String(kReminderTimerName) << QStringLiteral("replace");
    co_await call(restart);
}

QCoro::Task<> removeReminderTimer() {
    // With no timer file on disk nothing was installed, and the manager is not called.
    if (!QFile::exists(unitPath(kReminderTimerName)))
        co_return;
    QDBusMessage stop = managerCall(QStringLiteral("StopUnit"));
    stop << QLatin1String(kReminderTimerName) << QStringLiteral("replace");
    co_await call(stop);
    QDBusMessage disable = managerCall(QStringLiteral("DisableUnitFiles"));
    // runtime=false removes the lasting enablement that installReminderTimer made.
    disable << QStringList{QLatin1String(kReminderTimerName)} << false;
    co_await call(disable);
    // The files are deleted only after the stop and the disable, and the results of the deletions
    // are not checked. The final Reload makes the manager drop the deleted units.
    QFile::remove(unitPath(kReminderTimerName));
    QFile::remove(unitPath(kReminderServiceName));
    co_await call(managerCall(QStringLiteral("Reload")));
}

} // namespace tovira::host::user_services
