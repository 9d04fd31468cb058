#include "desktop_notifications.h"

#include "data/clock.h"
#include "desktop_notification_service.h"
#include "reminder_file.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>

namespace tovira::host {

namespace {

// Timers run on a clock that stops while the machine sleeps: look at the wall clock again at
// least once a minute so that a reminder is not held back by a suspend.
constexpr qint64 kLongestWaitMs = 60'000;

QList<ScheduledNotification> takeDue(QList<ScheduledNotification>& reminders, const QDateTime& now) {
    QList<ScheduledNotification> due;
    reminders.removeIf([&](const ScheduledNotification& reminder) {
        if (reminder.at > now)
            return false;
        due.append(reminder);
        return true;
    });
    return due;
}

} // namespace

DesktopNotifications::DesktopNotifications(QObject* parent)
    : LocalNotifications(parent)
    , m_dir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
    , m_file(m_dir.isEmpty() ? QString() : m_dir + QStringLiteral("/tv_reminders.json")) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &DesktopNotifications::_showDue);
    m_pending = readReminders(m_file);
    if (!takeDue(m_pending, clock::now()).isEmpty())
        writeReminders(m_file, m_pending);
    _arm();
}

QCoro::Task<> DesktopNotifications::initialize() {
    if (m_dir.isEmpty() || !QDir().mkpath(m_dir))
        throw NotificationError("No folder for the reminders");
    co_return;
}

QCoro::Task<bool> DesktopNotifications::requestPermission() {
    // The desktop asks nobody: notifications are allowed when a service is there to show them.
    const bool answers = co_await notificationServiceAnswers();
    co_return answers;
}

QCoro::Task<> DesktopNotifications::cancelAll() {
    _replace({});
    co_return;
}

QCoro::Task<> DesktopNotifications::schedule(QList<ScheduledNotification> notifications) {
    QList<ScheduledNotification> pending = m_pending;
    for (const ScheduledNotification& notification : notifications) {
        const auto same = std::find_if(pending.begin(), pending.end(), [&](const ScheduledNotification& p) {
            return p.id == notification.id;
        });
        if (same != pending.end())
            *same = notification;
        else
            pending.append(notification);
    }
    _replace(std::move(pending));
    co_return;
}

QCoro::Task<int> DesktopNotifications::pendingCount() {
    co_return int(m_pending.size());
}

void DesktopNotifications::_replace(QList<ScheduledNotification> pending) {
    if (!writeReminders(m_file, pending))
        throw NotificationError("The reminders could not be saved");
    m_pending = std::move(pending);
    _arm();
}

void DesktopNotifications::_showDue() {
    const QList<ScheduledNotification> due = takeDue(m_pending, clock::now());
    for (const ScheduledNotification& reminder : due)
        showDesktopNotification(reminder.title, reminder.body);
    // Shown reminders leave the schedule even when the file keeps them: at the next start they
    // are in the past and dropped.
    if (!due.isEmpty())
        writeReminders(m_file, m_pending);
    _arm();
}

void DesktopNotifications::_arm() {
    const auto next = std::min_element(
        m_pending.cbegin(), m_pending.cend(),
        [](const ScheduledNotification& a, const ScheduledNotification& b) { return a.at < b.at; });
    if (next == m_pending.cend()) {
        m_timer.stop();
        return;
    }
    m_timer.start(int(std::clamp(clock::now().msecsTo(next->at), qint64(0), kLongestWaitMs)));
}

} // namespace tovira::host
