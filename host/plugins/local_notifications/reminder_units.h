#pragma once

#include "platform/local_notifications.h"

#include <QList>
#include <QString>

// The systemd user units that fire the reminders while the app is closed: a timer with one
// calendar entry per reminder, and the service it starts, which runs the reminder program on
// the schedule file.
namespace tovira::host {

inline constexpr auto kReminderTimerName = "tovira-remind.timer";
inline constexpr auto kReminderServiceName = "tovira-remind.service";

// One "OnCalendar=" line per reminder, in UTC, persistent so that a time missed while the
// machine was off fires once when it is back.
[[nodiscard]] QString reminderTimerUnit(const QList<ScheduledNotification>& reminders);
// Runs `program` on `scheduleFile`; both quoted and escaped so that no character of a path can
// change the command. Throws NotificationError for a path that cannot be written in a unit.
[[nodiscard]] QString reminderServiceUnit(const QString& program, const QString& scheduleFile);

} // namespace tovira::host
