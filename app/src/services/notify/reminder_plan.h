#pragma once

#include "data/store/deck_card.h"
#include "data/store/settings.h"
#include "platform/local_notifications.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <utility>

// Where the reminders of the next two days fall and which card each one names. Pure: the
// moment and the time zone come in with `now`.
namespace tovira::notify {

// Course code and name, in course order; reminder titles and the settings page use them.
[[nodiscard]] const QList<std::pair<QString, QString>>& courseNames();

// The reminder times after now, within 48 hours and at most 60, in now's time zone: from
// startHour to endHour (both whole hours, endHour:00 included) every intervalMin minutes
// (clamped to 5..240).
[[nodiscard]] QList<QDateTime> reminderSlots(const QDateTime& now, int startHour, int endHour,
                                             int intervalMin);

// One notification per slot, naming the due cards in turn; ids count from 0.
[[nodiscard]] QList<ScheduledNotification> planReminders(const QDateTime& now, const Settings& settings,
                                                         const QList<DeckCard>& due);

} // namespace tovira::notify
