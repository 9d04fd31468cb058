/*
 * Tests the reminder plan. reminderSlots turns a moment, a daily hour window and an interval in
 * minutes into the times in the next 48 hours, capped at 60. planReminders pairs those times with
 * the due cards in turn. The times cases are table-driven across zones and clock changes; each row
 * gives the count, how many fall on the first day, and the first and last times.
 */
#include "scheduled_notification_text.h"
#include "services/notify/reminder_plan.h"

#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

using namespace tovira;

namespace {

// Reads a wall time with no offset and places it in the named zone, so "2026-03-04T10:07" with
// Europe/Lisbon means 10:07 on Lisbon's clock.
QDateTime at(const QByteArray& zone, const QString& local) {
    const QDateTime parsed = QDateTime::fromString(local, Qt::ISODate);
    return QDateTime(parsed.date(), parsed.time(), QTimeZone(zone));
}

// Builds a card whose term is "term " plus its id, e.g. card("a") has term "term a", which the
// plan uses as the reminder body.
DeckCard card(const QString& id, const QString& course = QStringLiteral("pt")) {
    return *DeckCard::fromJson(QJsonObject{{"id", id}, {"course", course}, {"term", "term " + id}});
}

} // namespace

class TestReminderPlan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void times_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<int>("startHour");
        QTest::addColumn<int>("endHour");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("onFirstDay");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");

        const QByteArray lisbon = "Europe/Lisbon";
        // A full day has 37 slots, 9:00 to 18:00 inclusive. From 10:07 the first is 10:15, leaving
        // 32 today; 28 more tomorrow, up to 15:45, reach the cap of 60.
        QTest::newRow("10:07, 9 to 18 every 15")
            << lisbon << "2026-03-04T10:07" << 9 << 18 << 15 << 60 << 32 << "2026-03-04T10:15:00Z"
            << "2026-03-05T15:45:00Z";
        QTest::newRow("20:00 waits for the next morning")
            << lisbon << "2026-03-04T20:00" << 9 << 18 << 15 << 60 << 0 << "2026-03-05T09:00:00Z"
            << "2026-03-06T14:30:00Z";
        QTest::newRow("a slot at now is passed over")
            << lisbon << "2026-03-04T09:00" << 9 << 18 << 15 << 60 << 36 << "2026-03-04T09:15:00Z"
            << "2026-03-05T14:45:00Z";
        // With start equal to end the window holds only 9:00. Today's has passed, so the next two
        // mornings give 2.
        QTest::newRow("9 to 9 once a day")
            << lisbon << "2026-03-04T10:07" << 9 << 9 << 15 << 2 << 0 << "2026-03-05T09:00:00Z"
            << "2026-03-06T09:00:00Z";
        // A window whose start is after its end yields nothing.
        QTest::newRow("start after end") << lisbon << "2026-03-04T05:00" << 19 << 8 << 15 << 0 << 0 << ""
                                         << "";
        // An interval of 2 is treated as 5. Sixty five-minute slots from 10:10 reach the cap at
        // 15:05, all of them today.
        QTest::newRow("interval 2 acts as 5")
            << lisbon << "2026-03-04T10:07" << 9 << 18 << 2 << 60 << 60 << "2026-03-04T10:10:00Z"
            << "2026-03-04T15:05:00Z";
        // At 240 minutes the window gives 9:00, 13:00 and 17:00. From 10:07 that means 2 today, 3
        // tomorrow, and 9:00 the day after, the last slot before the 48-hour cut at 10:07.
        QTest::newRow("interval 500 acts as 240, nothing past 48 h")
            << lisbon << "2026-03-04T10:07" << 9 << 18 << 500 << 6 << 2 << "2026-03-04T13:00:00Z"
            << "2026-03-06T09:00:00Z";
        // Slots stop at 23:00 and resume at 9:00, not through the night. The count is 1 today, 15
        // tomorrow, and 14 the day after, up to 22:00, before 22:30.
        QTest::newRow("past midnight waits for the start hour")
            << lisbon << "2026-03-04T22:30" << 9 << 23 << 60 << 30 << 1 << "2026-03-04T23:00:00Z"
            << "2026-03-06T22:00:00Z";
        // Lisbon moves to summer time on 29 March, so tomorrow's times carry +01:00 but keep the
        // same wall-clock hours and the same count.
        QTest::newRow("clocks go forward overnight")
            << lisbon << "2026-03-28T10:07" << 9 << 18 << 15 << 60 << 32 << "2026-03-28T10:15:00Z"
            << "2026-03-29T15:45:00+01:00";
        // Forty-eight hours from 10:07 UTC on the 28th end at 11:07 local on the 30th, because an
        // hour is lost. So 9:00 on the 30th still fits.
        QTest::newRow("clocks go forward, 48 h cut")
            << lisbon << "2026-03-28T10:07" << 9 << 18 << 240 << 6 << 2 << "2026-03-28T13:00:00Z"
            << "2026-03-30T09:00:00+01:00";
        // After the clocks go back, the cut falls at 9:07 local on the 26th, just after the last
        // 9:00 slot.
        QTest::newRow("clocks go back, 48 h cut")
            << lisbon << "2026-10-24T10:07" << 9 << 18 << 240 << 6 << 2 << "2026-10-24T13:00:00+01:00"
            << "2026-10-26T09:00:00Z";
        // At 01:00 on 29 March the clock jumps to 02:00, so the first slot lands at 02:00 +01:00,
        // the first time that exists.
        QTest::newRow("start hour skipped by the clocks")
            << lisbon << "2026-03-28T20:00" << 1 << 18 << 240 << 10 << 0 << "2026-03-29T02:00:00+01:00"
            << "2026-03-30T17:00:00+01:00";
        QTest::newRow("another zone going forward")
            << QByteArray("America/New_York") << "2026-03-07T10:07" << 9 << 18 << 15 << 60 << 32
            << "2026-03-07T10:15:00-05:00"
            << "2026-03-08T15:45:00-04:00";
        // Hour 24 is not a valid clock hour, so no slots are made.
        QTest::newRow("hour outside the clock")
            << lisbon << "2026-03-04T10:07" << 9 << 24 << 15 << 0 << 0 << ""
            << "";
    }

    // Besides the row's numbers, each time must come strictly after the one before it, stay within
    // 48 hours, and keep the row's zone.
    void times() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, now);
        QFETCH(int, startHour);
        QFETCH(int, endHour);
        QFETCH(int, interval);
        QFETCH(int, count);
        QFETCH(int, onFirstDay);
        QFETCH(QString, first);
        QFETCH(QString, last);
        const QDateTime moment = at(zone, now);
        const QList<QDateTime> times = notify::reminderSlots(moment, startHour, endHour, interval);

        QCOMPARE(times.size(), count);
        // Counts the slots that share the starting moment's local date.
        const int firstDay = int(std::count_if(
            times.cbegin(), times.cend(), [&](const QDateTime& t) { return t.date() == moment.date(); }));
        QCOMPARE(firstDay, onFirstDay);
        if (count == 0)
            return;
        QCOMPARE(times.first(), QDateTime::fromString(first, Qt::ISODate));
        QCOMPARE(times.last(), QDateTime::fromString(last, Qt::ISODate));
        QDateTime previous = moment;
        for (const QDateTime& time : times) {
            QVERIFY2(time > previous, qPrintable(time.toString(Qt::ISODate)));
            QVERIFY(time < moment.addSecs(48 * 3600));
            QCOMPARE(time.timeZone(), QTimeZone(zone));
            // Inside the daily window on the zone's clock, endHour:00 included.
            QVERIFY2(time.time() >= QTime(startHour, 0) && time.time() <= QTime(endHour, 0),
                     qPrintable(time.toString(Qt::ISODate)));
            previous = time;
        }
    }

    void cardsTakeTurns_data() {
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("one card") << QStringList{"a"};
        QTest::newRow("three cards") << QStringList{"a", "b", "c"};
    }

    // Reminder i gets id i, card i mod n and slot i; with three cards, reminder 4 names card b.
    // Default Settings must give the 9-to-18, 15-minute window, since the plan is compared to
    // those slots.
    void cardsTakeTurns() {
        QFETCH(QStringList, ids);
        QList<DeckCard> due;
        for (const QString& id : ids)
            due.append(card(id));
        const QDateTime now = at("Europe/Lisbon", "2026-03-04T10:07");
        const QList<QDateTime> times = notify::reminderSlots(now, 9, 18, 15);
        const QList<ScheduledNotification> plan = notify::planReminders(now, Settings(), due);

        QCOMPARE(plan.size(), 60);
        for (qsizetype i = 0; i < plan.size(); ++i) {
            const QString id = ids.at(i % ids.size());
            QCOMPARE(plan[i], (ScheduledNotification{int(i), "Portuguese", "term " + id, id, times[i]}));
        }
    }

    void titleNamesTheCardsCourse_data() {
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("title");
        QTest::newRow("pt") << "pt"
                            << "Portuguese";
        QTest::newRow("en") << "en"
                            << "English";
        // Any course other than pt or en takes the title "Tovira".
        QTest::newRow("another course") << "de"
                                        << "Tovira";
    }

    void titleNamesTheCardsCourse() {
        QFETCH(QString, course);
        QFETCH(QString, title);
        const QList<ScheduledNotification> plan =
            notify::planReminders(at("Europe/Lisbon", "2026-03-04T10:07"), Settings(), {card("a", course)});
        QCOMPARE(plan.size(), 60);
        QCOMPARE(plan.first().title, title);
    }

    void nothingDueNothingPlanned() {
        QVERIFY(notify::planReminders(at("Europe/Lisbon", "2026-03-04T10:07"), Settings(), {}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReminderPlan)
#include "tst_reminder_plan.moc"
