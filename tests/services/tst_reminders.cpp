/*
 * Tests the notify service end to end. Decks and the saved due times feed rescheduleReminders,
 * which plans reminders and hands them to a desktop scheduler registered as the local notification
 * plugin. The process runs with TZ set to New York and the clock pinned to 10:07 there. Each test
 * starts from fresh app data, an empty deck cache, cleared due times, default settings and a new
 * scheduler.
 */
#include "data/clock.h"
#include "data/store/deck_cache.h"
#include "data/store/review_schedule.h"
#include "data/store/settings.h"
#include "platform/plugin_registry.h"
#include "plugins/local_notifications/desktop_notifications.h"
#include "plugins/timezone/system_timezone.h"
#include "scheduled_notification_text.h"
#include "services/notify/notify.h"
#include "test_env.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

using namespace tovira;

// Runs with TZ=America/New_York: the reminders follow the device's zone, not a default one.
class TestReminders : public QObject {
    Q_OBJECT
    QString m_dir;
    // Created in init and deleted in cleanup, so no test sees another's reminders held in memory.
    host::DesktopNotifications* m_scheduler = nullptr;

    static QDateTime newYork(const char* local) {
        const QDateTime parsed = QDateTime::fromString(local, Qt::ISODate);
        return QDateTime(parsed.date(), parsed.time(), QTimeZone("America/New_York"));
    }

    static void useDeck(const QString& course, const QStringList& ids) {
        auto deck = std::make_shared<QList<DeckCard>>();
        for (const QString& id : ids)
            deck->append(
                *DeckCard::fromJson(QJsonObject{{"id", id}, {"course", course}, {"term", "term " + id}}));
        saveDeck(course, deck);
    }

    // The scheduler's error text; empty when the operation succeeded. Waiting on a task that
    // throws never returns, so the error is caught inside.
    static QString errorOf(QCoro::Task<> operation) {
        // The task is moved into the coroutine's parameter so it lives for as long as the wait.
        return QCoro::waitFor([](QCoro::Task<> task) -> QCoro::Task<QString> {
            try {
                co_await std::move(task);
            } catch (const NotificationError& e) {
                co_return QString::fromUtf8(e.what());
            }
            co_return QString();
        }(std::move(operation)));
    }

    static void rebuild() { QCOMPARE(errorOf(notify::rescheduleReminders()), QString()); }

    // Returns -1 when pendingCount throws, so a failing count shows as a mismatch rather than a
    // wait that never returns.
    static int pending() {
        return QCoro::waitFor([]() -> QCoro::Task<int> {
            try {
                const int count = co_await notify::pendingCount();
                co_return count;
            } catch (const NotificationError&) {
                co_return -1;
            }
        }());
    }

    [[nodiscard]] QStringList payloads() const {
        QStringList out;
        for (const ScheduledNotification& n : m_scheduler->pending())
            out.append(n.payload);
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        PluginRegistry::instance().registerPlugin(plugin_names::timeZoneName, new host::SystemTimeZone(this));
        // toLocalTime turns the instant into the device's zone, which is New York only because TZ
        // is set for this run.
        clock::setNowForTests([] { return newYork("2026-03-04T10:07:00").toLocalTime(); });
    }

    void init() {
        m_dir = test::freshAppData();
        deckCache().clear();
        resetLocalDueForTests();
        saveSettings(Settings());
        m_scheduler = new host::DesktopNotifications(this);
        PluginRegistry::instance().registerPlugin(plugin_names::localNotifications, m_scheduler);
    }

    void cleanup() { delete m_scheduler; }

    // Answered cards come first by due time, c2 at 11:00 before c1 at 12:00, then the
    // never-answered c3. The order repeats: c2, c1, c3, c2.
    void namesTheDueCardsInTurn() {
        useDeck("pt", {"c1", "c2", "c3"});
        // c2 and c1 were answered (c2 comes back first); c3 never was.
        test::writeFile(m_dir + "/tv_due.json", QJsonDocument(QJsonObject{{"c1", "2026-03-04T12:00:00.000"},
                                                                          {"c2", "2026-03-04T11:00:00.000"}})
                                                    .toJson());
        rebuild();

        const QList<ScheduledNotification>& scheduled = m_scheduler->pending();
        QCOMPARE(scheduled.size(), 60);
        QCOMPARE(pending(), 60);
        QCOMPARE(payloads().mid(0, 4), (QStringList{"c2", "c1", "c3", "c2"}));
        QCOMPARE(scheduled.first(),
                 (ScheduledNotification{0, "Portuguese", "term c2", "c2", newYork("2026-03-04T10:15:00")}));
        QCOMPARE(scheduled.last().id, 59);
        QCOMPARE(scheduled.last().at, newYork("2026-03-05T15:45:00"));
    }

    // With courses listed as en then pt, only cards from en are named, and the title is English.
    void primaryCourseOnly() {
        useDeck("pt", {"p1"});
        useDeck("en", {"e1"});
        saveSettings(Settings().copyWith(QStringList{"en", "pt"}));
        rebuild();
        QCOMPARE(m_scheduler->pending().size(), 60);
        const QStringList named = payloads();
        QCOMPARE(QSet<QString>(named.cbegin(), named.cend()), QSet<QString>{"e1"});
        QCOMPARE(m_scheduler->pending().first().title, "English");
    }

    void aRebuildReplacesTheOldSchedule() {
        useDeck("pt", {"c1"});
        rebuild();
        QCOMPARE(pending(), 60);
        // Changing the fifth setting brings the count from 60 to 6, the count a 240-minute
        // interval gives in the plan tests. The old reminders are replaced, not added to.
        saveSettings(Settings().copyWith({}, {}, {}, {}, 240));
        rebuild();
        QCOMPARE(pending(), 6);
    }

    void nothingToRemind_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QStringList>("deck");
        QTest::newRow("reminders off") << false << QStringList{"c1"};
        QTest::newRow("empty deck") << true << QStringList{};
    }

    // Each row first builds a full schedule, so the second rebuild must clear 60 reminders,
    // whether reminders are off or the deck has emptied.
    void nothingToRemind() {
        QFETCH(bool, on);
        QFETCH(QStringList, deck);
        useDeck("pt", {"old"});
        rebuild();
        QCOMPARE(pending(), 60);

        useDeck("pt", deck);
        saveSettings(Settings().copyWith({}, on));
        rebuild();
        QCOMPARE(pending(), 0);
    }

    void cancelEmptiesTheSchedule() {
        useDeck("pt", {"c1"});
        rebuild();
        QCOMPARE(errorOf(notify::cancelReminders()), QString());
        QCOMPARE(pending(), 0);
    }

    void schedulerErrorsReachTheCaller() {
        useDeck("pt", {"c1"});
        // A folder where the schedule's file should be: it cannot be written.
        QDir(m_dir).mkdir("tv_reminders.json");
        // The scheduler's NotificationError text reaches the caller of rescheduleReminders
        // unchanged.
        QCOMPARE(errorOf(notify::rescheduleReminders()), "The reminders could not be saved");
    }
};

QTEST_GUILESS_MAIN(TestReminders)
#include "tst_reminders.moc"
