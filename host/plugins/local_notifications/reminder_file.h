#pragma once

#include "platform/local_notifications.h"

#include <QList>
#include <QString>

namespace tovira::host {

// The kept schedule: one JSON array in a file, times in UTC so that a change of the device's
// zone moves nothing.

// Empty when the file is missing or cannot be read; entries that cannot be read are left out.
[[nodiscard]] QList<ScheduledNotification> readReminders(const QString& path);
// Replaces the file whole (a crash leaves the old or the new one); false when it failed.
bool writeReminders(const QString& path, const QList<ScheduledNotification>& reminders);
// Takes out of `reminders` those whose time is not after `now`, in their order.
QList<ScheduledNotification> takeDue(QList<ScheduledNotification>& reminders, const QDateTime& now);
// The one to show of several that fell due at once, after the machine slept or was off: the
// latest, as one notification, never a burst. `due` is not empty.
[[nodiscard]] ScheduledNotification latestOf(const QList<ScheduledNotification>& due);

} // namespace tovira::host
