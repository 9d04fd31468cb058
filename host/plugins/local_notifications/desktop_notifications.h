#pragma once

#include "platform/local_notifications.h"

#include <QList>
#include <QTimer>

namespace tovira::host {

// Reminders kept in a file of the app-data folder and shown through the desktop's notification
// service. Where a user service manager answers, a timer unit of its own starts the reminder
// program at each time, also while the app is closed; elsewhere a timer of the app shows them
// while it runs, and reminders whose time passed while the app was closed are dropped when it
// is initialised, not shown all at once.
class DesktopNotifications : public LocalNotifications {
    Q_OBJECT
public:
    explicit DesktopNotifications(QObject* parent = nullptr);

    QCoro::Task<> initialize() override;
    QCoro::Task<bool> requestPermission() override;
    QCoro::Task<> cancelAll() override;
    QCoro::Task<> schedule(QList<ScheduledNotification> notifications) override;
    QCoro::Task<int> pendingCount() override;

    // The reminders still to show, in the order they were scheduled.
    [[nodiscard]] const QList<ScheduledNotification>& pending() const { return m_pending; }

private:
    // Writes the new schedule, adopts it and hands it to the service manager or the app's timer;
    // throws NotificationError when it cannot be written.
    QCoro::Task<> _replace(QList<ScheduledNotification> pending);
    void _showDue();
    void _arm();

    QString m_dir;
    QString m_file;
    QList<ScheduledNotification> m_pending;
    QTimer m_timer;
    bool m_managerChecked = false;
    bool m_useTimerUnit = false;
};

} // namespace tovira::host
