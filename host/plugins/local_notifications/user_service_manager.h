#pragma once

#include <QCoroTask>
#include <QString>

// The user's service manager (systemd --user) on the session bus, for the reminder timer.
namespace tovira::host::user_services {

// The folder of the user's own units.
[[nodiscard]] QString unitFolder();
// Whether a user service manager answers.
QCoro::Task<bool> answers();
// Writes both units, makes the manager read them, and enables and (re)starts the timer, so that
// it also runs after the next login. Throws NotificationError when a step fails.
QCoro::Task<> installReminderTimer(QString timerUnit, QString serviceUnit);
// Stops and disables the timer and removes both units. Throws NotificationError.
QCoro::Task<> removeReminderTimer();

} // namespace tovira::host::user_services
