/*
 * Exercises the desktop reminder scheduler against a notification service that this test serves on
 * its own session-bus connection, so it must run inside a D-Bus session. Each test starts with
 * fresh app data, a service that offers only the "body" capability, and the real clock; some then
 * pin the clock to m_now. Schedulers are created and destroyed within one test to act as app
 * restarts, with the saved schedule file carrying reminders between them. Shown reminders appear
 * as "title: body" in the service's shown list.
 */
#include "data/clock.h"
#include "notification_service.h"
#include "plugins/local_notifications/desktop_notifications.h"
#include "scheduled_notification_text.h"
#include "test_env.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>

using namespace tovira;

class TestLocalNotifications : public QObject {
    Q_OBJECT
    QDBusConnection m_bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, "notification-service");
    // Records each notification it shows and reports whatever capabilities the test sets; serve()
    // starts or stops its answering on the bus.
    test::NotificationService m_service;
    // The fixed time the clock override returns; tests move it forward to act as time passing
    // while the app is closed or asleep.
    QDateTime m_now;

    // Builds a Portuguese reminder whose payload is "card-" plus the id, e.g. reminder(3, t) has
    // payload "card-3" and body "casa".
    static ScheduledNotification reminder(int id, const QDateTime& at,
                                          const QString& body = QStringLiteral("casa")) {
        return {id, QStringLiteral("Portuguese"), body, QStringLiteral("card-") + QString::number(id), at};
    }

    bool serviceUp(bool up) { return m_service.serve(m_bus, up); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(m_bus.isConnected(), "run the test inside dbus-run-session");
        QVERIFY(serviceUp(true));
    }

    void init() {
        test::freshAppData();
        m_service.shown.clear();
        m_service.capabilities = QStringList{"body"};
        clock::setNowForTests(nullptr);
    }

    // The same scheduler answers false while the service is down and true once it is back, so
    // permission is asked of the bus each time, not remembered.
    void permissionFollowsTheService() {
        host::DesktopNotifications scheduler;
        QVERIFY(serviceUp(false));
        QVERIFY(!QCoro::waitFor(scheduler.requestPermission()));
        QVERIFY(serviceUp(true));
        QVERIFY(QCoro::waitFor(scheduler.requestPermission()));
    }

    // The reminders at 300 ms and 600 ms are shown in time order; the one an hour away is the only
    // one left pending or counted.
    void showsExactlyTheRemindersThatFall() {
        host::DesktopNotifications scheduler;
        const QDateTime now = QDateTime::currentDateTime();
        QCoro::waitFor(scheduler.schedule({reminder(0, now.addMSecs(300), "casa"),
                                           reminder(1, now.addSecs(3600), "mesa"),
                                           {2, "English", "house", "card-2", now.addMSecs(600)}}));

        QTRY_COMPARE(m_service.shown, (QStringList{"Portuguese: casa", "English: house"}));
        QCOMPARE(scheduler.pending(), (QList{reminder(1, now.addSecs(3600), "mesa")}));
        QCOMPARE(QCoro::waitFor(scheduler.pendingCount()), 1);
    }

    // With the body-markup capability, & and < become entities so the service shows them
    // literally; without it the text goes out as written.
    void bodiesAreEscapedForServicesThatReadMarkup_data() {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain text") << QStringList{"body"} << "Portuguese: R&B <3";
        QTest::newRow("markup") << QStringList{"body", "body-markup"} << "Portuguese: R&amp;B &lt;3";
    }

    void bodiesAreEscapedForServicesThatReadMarkup() {
        QFETCH(QStringList, capabilities);
        QFETCH(QString, shown);
        m_service.capabilities = capabilities;
        host::DesktopNotifications scheduler;
        QCoro::waitFor(
            scheduler.schedule({reminder(0, QDateTime::currentDateTime().addMSecs(100), "R&B <3")}));
        QTRY_COMPARE(m_service.shown, QStringList{shown});
    }

    // A new scheduler reads back what an earlier one saved. Scheduling id 0 alone again replaces
    // only that reminder and keeps id 1, so schedule merges by id. cancelAll empties the saved
    // list as well.
    void theScheduleOutlivesTheApp() {
        const QDateTime now = QDateTime::currentDateTime();
        const QList<ScheduledNotification> kept{reminder(0, now.addSecs(3600), "pão"),
                                                reminder(1, now.addSecs(7200))};
        {
            host::DesktopNotifications scheduler;
            QCoro::waitFor(
                scheduler.schedule({reminder(0, now.addSecs(3600)), reminder(1, now.addSecs(7200))}));
            // The same id replaces the reminder.
            QCoro::waitFor(scheduler.schedule({kept.first()}));
        }
        host::DesktopNotifications restarted;
        QCOMPARE(restarted.pending(), kept);
        QCOMPARE(QCoro::waitFor(restarted.pendingCount()), 2);

        QCoro::waitFor(restarted.cancelAll());
        const host::DesktopNotifications again;
        QVERIFY(again.pending().isEmpty());
    }

    // With the clock pinned, the 10:01 reminder falls due while no scheduler exists, and the
    // restart happens at 10:05.
    void remindersMissedWhileClosedAreDropped() {
        m_now = QDateTime(QDate(2026, 3, 4), QTime(10, 0));
        clock::setNowForTests([this] { return m_now; });
        const ScheduledNotification later = reminder(1, m_now.addSecs(7200));
        {
            host::DesktopNotifications scheduler;
            QCoro::waitFor(scheduler.schedule({reminder(0, m_now.addSecs(60)), later}));
        }
        m_now = m_now.addSecs(300);
        host::DesktopNotifications restarted;
        QCOMPARE(QCoro::waitFor(restarted.pendingCount()), 1);
        // No service manager answers in the tests: the app's own timer shows reminders, and the
        // one missed while closed leaves the file.
        QCoro::waitFor(restarted.initialize());
        QCOMPARE(restarted.pending(), QList{later});
        const host::DesktopNotifications again;
        QCOMPARE(again.pending(), QList{later});
        // A missed reminder would be shown on the first turn of the event loop.
        QTest::qWait(200);
        QCOMPARE(m_service.shown, QStringList());
    }

    // Both reminders due during the five-minute jump are found at once. Only the latest, mesa, is
    // shown; casa is dropped, and the reminder an hour away stays pending.
    void aSleepShowsOneReminderNotABurst() {
        m_now = QDateTime(QDate(2026, 3, 4), QTime(10, 0));
        clock::setNowForTests([this] { return m_now; });
        host::DesktopNotifications scheduler;
        const ScheduledNotification later = reminder(2, m_now.addSecs(3600), "porta");
        QCoro::waitFor(scheduler.schedule(
            {reminder(0, m_now.addSecs(60), "casa"), reminder(1, m_now.addSecs(120), "mesa"), later}));
        // The machine wakes five minutes on; the next look at the clock finds both due.
        m_now = m_now.addSecs(300);
        // An empty list adds nothing; it is used here to make the scheduler look at the clock
        // again.
        QCoro::waitFor(scheduler.schedule({}));
        QTRY_COMPARE(m_service.shown, QStringList{"Portuguese: mesa"});
        QCOMPARE(scheduler.pending(), QList{later});
        QTest::qWait(200);
        QCOMPARE(m_service.shown, QStringList{"Portuguese: mesa"});
    }

    // Until initialize decides who shows reminders, a restarted scheduler shows nothing, even
    // after the 100 ms reminder falls due. pending() still lists both reminders, while
    // pendingCount counts only the one still ahead.
    void nothingShowsBeforeItIsKnownWhoShowsReminders() {
        const QDateTime now = QDateTime::currentDateTime();
        const QList<ScheduledNotification> file{reminder(0, now.addMSecs(100)),
                                                reminder(1, now.addSecs(3600))};
        {
            host::DesktopNotifications scheduler;
            QCoro::waitFor(scheduler.schedule(file));
        }
        // Where the service manager shows them, the app showing one too would show it twice.
        host::DesktopNotifications restarted;
        QTest::qWait(300);
        QCOMPARE(m_service.shown, QStringList());
        QCOMPARE(restarted.pending(), file);
        QCOMPARE(QCoro::waitFor(restarted.pendingCount()), 1);
    }

    // A directory at the schedule file's path makes the save fail.
    void aScheduleThatCannotBeSavedIsAnError() {
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                      "/tv_reminders.json");
        host::DesktopNotifications scheduler;
        // The NotificationError is caught inside a coroutine so that waitFor gets a result back.
        // The failed schedule leaves nothing pending in memory.
        const bool failed = QCoro::waitFor([&]() -> QCoro::Task<bool> {
            try {
                const QList<ScheduledNotification> one{
                    reminder(0, QDateTime::currentDateTime().addSecs(3600))};
                co_await scheduler.schedule(one);
            } catch (const NotificationError&) {
                co_return true;
            }
            co_return false;
        }());
        QVERIFY(failed);
        QVERIFY(scheduler.pending().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLocalNotifications)
#include "tst_local_notifications.moc"
