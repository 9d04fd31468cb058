#pragma once

#include <QCoroTask>
#include <QString>

// The desktop's notification service (org.freedesktop.Notifications) on the session bus.
namespace tovira::host {

// Shows a notification now; nothing happens when no service runs.
void showDesktopNotification(const QString& title, const QString& body);
// Whether a notification service answers.
QCoro::Task<bool> notificationServiceAnswers();

} // namespace tovira::host
