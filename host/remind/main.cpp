// tovira-remind: started by the reminder timer of the user's service manager. Shows the
// reminder that fell due, then takes it out of the schedule file, so that it is shown once.

#include "plugins/local_notifications/desktop_notification_service.h"
#include "plugins/local_notifications/reminder_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>
#include <cstdio>

using namespace tovira;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: tovira-remind SCHEDULE_FILE\n", stderr);
        return 2;
    }
    const QString path = arguments.at(1);
    QList<ScheduledNotification> reminders = host::readReminders(path);
    const QList<ScheduledNotification> due = host::takeDue(reminders, QDateTime::currentDateTime());
    if (due.isEmpty())
        return 0;
    // Several due at once means the timer is catching up after the machine was off.
    const ScheduledNotification latest = host::latestOf(due);
    // Without a notification service the schedule keeps them, for the next run to show.
    if (!host::showDesktopNotificationAndWait(latest.title, latest.body)) {
        std::fputs("tovira-remind: no notification service answers\n", stderr);
        return 1;
    }
    // The app may have written a new schedule while the notification was on its way: only what
    // fell due leaves the file as it is now.
    reminders = host::readReminders(path);
    reminders.removeIf([&due](const ScheduledNotification& reminder) {
        return std::any_of(due.cbegin(), due.cend(), [&reminder](const ScheduledNotification& shown) {
            return shown.id == reminder.id && shown.at == reminder.at;
        });
    });
    if (!host::writeReminders(path, reminders)) {
        std::fputs("tovira-remind: the schedule file cannot be written\n", stderr);
        return 1;
    }
    return 0;
}
