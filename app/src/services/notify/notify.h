#pragma once

#include <QCoroTask>

// Study reminders on the device itself: local notifications naming due cards, thrown away and
// built again whenever the settings, the answers or the decks change. Errors of the scheduler
// (NotificationError) reach the callers that await these operations.
namespace tovira::notify {

// Once per run: the device's time zone ("Europe/Lisbon" when it cannot be told) and the
// scheduler. A failed attempt is repeated by the next operation.
QCoro::Task<> initNotifications();
// Whether the user lets the app notify; false when the platform gives no answer.
QCoro::Task<bool> requestNotificationPermission();
// Replaces the whole schedule with reminders for the primary course's due cards; leaves it
// empty when reminders are off or nothing is due.
QCoro::Task<> rescheduleReminders();
// Empties the schedule.
QCoro::Task<> cancelReminders();
// How many reminders the scheduler still holds.
QCoro::Task<int> pendingCount();

// rescheduleReminders for callers that do not wait: a failure leaves the old schedule and is
// not reported.
void rescheduleRemindersInBackground();

} // namespace tovira::notify
