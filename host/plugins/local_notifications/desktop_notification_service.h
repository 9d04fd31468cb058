#pragma once

#include <QCoroTask>
#include <QString>

// The desktop's notification service (org.freedesktop.Notifications) on the session bus.
namespace tovira::host {

// Shows a notification now; nothing happens when no service runs.
void showDesktopNotification(const QString& title, const QString& body);
// Shows a notification and waits until the service took it; false when none answered.
bool showDesktopNotificationAndWait(const QString& title, const QString& body);
// Whether a notification service answers.
QCoro::Task<bool> notificationServiceAnswers();

} // namespace tovira::host
