#include "desktop_notifications.h"

#include "data/clock.h"
#include "desktop_notification_service.h"
#include "reminder_file.h"

#include "reminder_units.h"
#include "user_service_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>
#include <algorithm>

namespace tovira::host {

namespace {

// Timers run on a clock that stops while the machine sleeps: look at the wall clock again at
// least once a minute so that a reminder is not held back by a suspend.
constexpr qint64 kLongestWaitMs = 60'000;

Q_LOGGING_CATEGORY(lcReminders, "tovira.reminders")

// The program the reminder timer starts, installed beside this one.
QString remindProgram() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tovira-remind");
}

} // namespace

DesktopNotifications::DesktopNotifications(QObject* parent)
    : LocalNotifications(parent)
    , m_dir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
    , m_file(m_dir.isEmpty() ? QString() : m_dir + QStringLiteral("/tv_reminders.json")) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &DesktopNotifications::_showDue);
    // Nothing is dropped or armed before initialize() knows who shows the reminders: where the
    // service manager does, the ones that fell due are its to show, and the app showing them too
    // would show them twice.
    m_pending = readReminders(m_file);
}

QCoro::Task<> DesktopNotifications::initialize() {
    if (m_dir.isEmpty() || !QDir().mkpath(m_dir))
        throw NotificationError("No folder for the reminders");
    if (m_managerChecked)
        co_return;
    QPointer<DesktopNotifications> self(this);
    bool managed = false;
    if (QFileInfo(remindProgram()).isExecutable())
        managed = co_await user_services::answers();
    if (!self)
        co_return;
    m_managerChecked = true;
    if (managed) {
        m_useTimerUnit = true;
        m_timer.stop();
        co_return;
    }
    qCInfo(lcReminders) << "No user service manager answers: reminders show only while the app is open";
    if (!takeDue(m_pending, clock::now()).isEmpty())
        writeReminders(m_file, m_pending);
    _arm();
}

QCoro::Task<bool> DesktopNotifications::requestPermission() {
    // The desktop asks nobody: notifications are allowed when a service is there to show them.
    const bool answers = co_await notificationServiceAnswers();
    co_return answers;
}

QCoro::Task<> DesktopNotifications::cancelAll() {
    co_await _replace({});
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
    co_await _replace(std::move(pending));
}

QCoro::Task<int> DesktopNotifications::pendingCount() {
    // Reminders whose time came are shown or being shown, also those the reminder program took
    // out of the file behind the app's back.
    const QDateTime now = clock::now();
    co_return int(std::count_if(m_pending.cbegin(), m_pending.cend(),
                                [&](const ScheduledNotification& reminder) { return reminder.at > now; }));
}

QCoro::Task<> DesktopNotifications::_replace(QList<ScheduledNotification> pending) {
    if (!writeReminders(m_file, pending))
        throw NotificationError("The reminders could not be saved");
    m_pending = std::move(pending);
    if (!m_useTimerUnit) {
        _arm();
        co_return;
    }
    QPointer<DesktopNotifications> self(this);
    try {
        if (m_pending.isEmpty())
            co_await user_services::removeReminderTimer();
        else
            co_await user_services::installReminderTimer(reminderTimerUnit(m_pending),
                                                         reminderServiceUnit(remindProgram(), m_file));
    } catch (const NotificationError& error) {
        qCWarning(lcReminders) << error.what() << "- reminders show only while the app is open";
        if (self) {
            m_useTimerUnit = false;
            _arm();
        }
    }
}

void DesktopNotifications::_showDue() {
    const QList<ScheduledNotification> due = takeDue(m_pending, clock::now());
    // Shown reminders leave the schedule even when the file keeps them: at the next start they
    // are in the past and dropped.
    if (!due.isEmpty()) {
        const ScheduledNotification latest = latestOf(due);
        showDesktopNotification(latest.title, latest.body);
        writeReminders(m_file, m_pending);
    }
    _arm();
}

void DesktopNotifications::_arm() {
    if (m_useTimerUnit) {
        m_timer.stop();
        return;
    }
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
