#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <stdexcept>

namespace tovira {

// One notification waiting on the scheduler.
struct ScheduledNotification {
    int id = 0;
    QString title;
    QString body;
    QString payload;
    QDateTime at;

    bool operator==(const ScheduledNotification&) const = default;
};

// The scheduler could not be prepared, changed or read.
class NotificationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's local-notification scheduler: notifications shown at a set time, also when no
// connection is at hand.
class LocalNotifications : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Throws NotificationError when the scheduler cannot work.
    virtual QCoro::Task<> initialize() = 0;
    // Whether the app may show notifications; false when the platform gives no answer.
    virtual QCoro::Task<bool> requestPermission() = 0;

    // These throw NotificationError when the schedule cannot be changed or read.
    virtual QCoro::Task<> cancelAll() = 0;
    // Adds the notifications, all in one change; one whose id is already pending replaces it.
    virtual QCoro::Task<> schedule(QList<ScheduledNotification> notifications) = 0;
    virtual QCoro::Task<int> pendingCount() = 0;
};

} // namespace tovira
