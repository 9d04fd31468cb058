/*
 * Lets QCOMPARE print a differing ScheduledNotification as its id, title, body, payload and time
 * to the millisecond, instead of an unreadable value.
 */
#pragma once

#include "platform/local_notifications.h"

#include <QTest>

// Readable failure messages for compared reminders.
namespace QTest {
template <> inline char* toString(const tovira::ScheduledNotification& n) {
    return qstrdup(QStringLiteral("#%1 %2 | %3 | %4 | %5")
                       .arg(n.id)
                       .arg(n.title, n.body, n.payload, n.at.toString(Qt::ISODateWithMs))
                       .toUtf8()
                       .constData());
}
} // namespace QTest
