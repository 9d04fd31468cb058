/*
 * Tests what shows reminders while the app is closed. The timer and service unit texts are built
 * for the user's service manager, and a separate reminder program reads the saved schedule file
 * and shows what fell due. The notification service is served on this test's own session-bus
 * connection, so a D-Bus session is needed. The program runs as a child process while this process
 * keeps its event loop turning to answer it. Where systemd-analyze is installed, the built units
 * are also checked by it.
 */
#include "notification_service.h"
#include "plugins/local_notifications/reminder_file.h"
#include "plugins/local_notifications/reminder_units.h"
#include "scheduled_notification_text.h"

#include <QDBusConnection>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace tovira;
using namespace tovira::host;

// The reminders that outlive the app: the units handed to the user's service manager, and the
// program its timer starts.
class TestReminderTimer : public QObject {
    Q_OBJECT
    QDBusConnection m_bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, "notification-service");
    test::NotificationService m_service;
    // One folder serves every test, so each test writes its own schedule file before running the
    // program.
    QTemporaryDir m_dir;

    static ScheduledNotification reminder(int id, const QDateTime& at, const QString& body) {
        return {id, QStringLiteral("Portuguese"), body, QStringLiteral("card-%1").arg(id), at};
    }

    // systemd-analyze's complaints about the units in the folder (empty when they are sound).
    QString verify(const QString& timerPath) {
        // Merging the channels collects warnings and errors into one text.
        QProcess analyze;
        analyze.setProcessChannelMode(QProcess::MergedChannels);
        analyze.start(QStringLiteral("systemd-analyze"), {QStringLiteral("verify"), timerPath});
        if (!analyze.waitForFinished(20000))
            return QStringLiteral("systemd-analyze did not finish");
        const QString out = QString::fromUtf8(analyze.readAll()).trimmed();
        // An empty text counts as sound only with exit code 0; a failing run is reported with its
        // code, since it may print nothing.
        return analyze.exitCode() == 0 ? out : QStringLiteral("exit %1: %2").arg(analyze.exitCode()).arg(out);
    }

    // Writes both units under the names the code defines, truncating anything left by an earlier
    // test.
    void writeUnits(const QString& timer, const QString& service) {
        for (const auto& [name, text] :
             {std::pair{kReminderTimerName, timer}, {kReminderServiceName, service}}) {
            QFile file(m_dir.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text.toUtf8());
        }
    }

    // Runs the reminder program on the file while the test's own service answers.
    int remind(const QString& schedule) {
        // Returns the program's exit code, or -1 if it fails to start or is still running after 20
        // seconds.
        QProcess program;
        // REMIND_PROGRAM is a compile-time string naming the program; the schedule path is its
        // only argument.
        program.start(QStringLiteral(REMIND_PROGRAM), {schedule});
        if (!program.waitForStarted())
            return -1;
        // The service lives in this process: keep its event loop turning while the program runs.
        if (!QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 20000))
            return -1;
        return program.exitCode();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(m_bus.isConnected(), "run the test inside dbus-run-session");
        QVERIFY(m_service.serve(m_bus, true));
        QVERIFY(m_dir.isValid());
    }

    void init() {
        m_service.shown.clear();
        m_service.capabilities = QStringList{"body"};
    }

    // Lisbon's 09:00 on 29 March is already +01:00, so it is 08:00 UTC. Eight hours earlier is
    // 00:00 UTC, and 09:15 is 08:15 UTC.
    void theTimerHasOneCalendarEntryPerReminder() {
        const QDateTime lisbon(QDate(2026, 3, 29), QTime(9, 0), QTimeZone("Europe/Lisbon"));
        // Across the change to summer time: the entries are in UTC and keep their instants.
        const QList<ScheduledNotification> plan{reminder(0, lisbon.addSecs(-3600 * 8), "casa"),
                                                reminder(1, lisbon, "mesa"),
                                                reminder(2, lisbon.addSecs(15 * 60), "pão")};
        const QString unit = reminderTimerUnit(plan);
        static const QRegularExpression calendarLine(QStringLiteral("^OnCalendar=(.*)$"),
                                                     QRegularExpression::MultilineOption);
        QStringList entries;
        for (auto it = calendarLine.globalMatch(unit); it.hasNext();)
            entries.append(it.next().captured(1));
        QCOMPARE(entries, (QStringList{"2026-03-29 00:00:00 UTC", "2026-03-29 08:00:00 UTC",
                                       "2026-03-29 08:15:00 UTC"}));
        // Persistent=true has the service manager run a timer whose time passed while the machine
        // was off.
        QVERIFY(unit.contains("\nPersistent=true\n"));
        QVERIFY(unit.contains("\n[Install]\nWantedBy=timers.target\n"));

        if (QStandardPaths::findExecutable(QStringLiteral("systemd-analyze")).isEmpty())
            QSKIP("systemd-analyze is not installed");
        // systemd-analyze calendar must give back each entry unchanged as its normalized form, so
        // the text is exactly what the service manager will read.
        for (const QString& entry : entries) {
            QProcess calendar;
            calendar.start(QStringLiteral("systemd-analyze"), {QStringLiteral("calendar"), entry});
            QVERIFY(calendar.waitForFinished(20000));
            QVERIFY2(calendar.exitCode() == 0, qPrintable(calendar.readAllStandardError()));
            QVERIFY(calendar.readAllStandardOutput().contains("Normalized form: " + entry.toUtf8()));
        }
        writeUnits(unit,
                   reminderServiceUnit(QStringLiteral(REMIND_PROGRAM), m_dir.filePath("tv_reminders.json")));
        QCOMPARE(verify(m_dir.filePath(QLatin1String(kReminderTimerName))), QString());
    }

    // Paths are quoted. % is doubled so it is not read as a specifier, $ is doubled so it is not
    // read as a variable, and quotes and backslashes get a backslash.
    void pathsCannotChangeTheCommand_data() {
        QTest::addColumn<QString>("schedule");
        QTest::addColumn<QString>("written");
        QTest::newRow("blanks") << "/home/ana maria/r.json"
                                << "\u0022/home/ana maria/r.json\u0022";
        QTest::newRow("specifier and variable") << "/home/x/%h$HOME/r.json"
                                                << "\u0022/home/x/%%h$$HOME/r.json\u0022";
        QTest::newRow("quote and backslash") << "/home/x/\u0022a\\b/r.json"
                                             << "\u0022/home/x/\\\u0022a\\\\b/r.json\u0022";
    }

    void pathsCannotChangeTheCommand() {
        QFETCH(QString, schedule);
        QFETCH(QString, written);
        const QString unit = reminderServiceUnit(QStringLiteral(REMIND_PROGRAM), schedule);
        // The program path is quoted too, and the whole command must sit on one ExecStart line.
        QVERIFY(
            unit.contains(QStringLiteral("\nExecStart=\u0022%1\u0022 %2\n").arg(REMIND_PROGRAM, written)));
        if (QStandardPaths::findExecutable(QStringLiteral("systemd-analyze")).isEmpty())
            QSKIP("systemd-analyze is not installed");
        writeUnits(reminderTimerUnit({reminder(0, QDateTime::currentDateTime().addDays(1), "casa")}), unit);
        QCOMPARE(verify(m_dir.filePath(QLatin1String(kReminderTimerName))), QString());
    }

    // A line break would begin a new unit line, so a path containing one is refused with
    // NotificationError rather than written.
    void aPathWithALineBreakIsRefused() {
        QVERIFY_THROWS_EXCEPTION(NotificationError, reminderServiceUnit(QStringLiteral(REMIND_PROGRAM),
                                                                        "/tmp/a\nExecStart=/bin/sh"));
    }

    // The reminder five seconds past is shown and removed from the file, while the one an hour
    // ahead stays.
    void theProgramShowsWhatFellDueOnce() {
        const QString schedule = m_dir.filePath("tv_reminders.json");
        const QDateTime now = QDateTime::currentDateTime();
        const ScheduledNotification later = reminder(2, now.addSecs(3600), "mesa");
        QVERIFY(host::writeReminders(schedule, {reminder(1, now.addSecs(-5), "casa"), later}));

        QCOMPARE(remind(schedule), 0);
        QCOMPARE(m_service.shown, QStringList{"Portuguese: casa"});
        QCOMPARE(host::readReminders(schedule), QList{later});

        // The timer may start it again before the next time: nothing more is shown.
        QCOMPARE(remind(schedule), 0);
        QCOMPARE(m_service.shown, QStringList{"Portuguese: casa"});
        QCOMPARE(host::readReminders(schedule), QList{later});
    }

    // The app writes a new schedule while the reminder is being shown: it is kept.
    void aScheduleWrittenMeanwhileIsKept() {
        const QString schedule = m_dir.filePath("tv_reminders.json");
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(host::writeReminders(
            schedule, {reminder(1, now.addSecs(-5), "casa"), reminder(2, now.addSecs(3600), "mesa")}));
        const QList<ScheduledNotification> rebuilt{reminder(1, now.addSecs(-5), "casa"),
                                                   reminder(3, now.addSecs(7200), "pão")};
        // The final file is the rewritten list minus the reminder just shown. So the program's
        // save must not bring back reminder 2 from the list it first read.
        m_service.whileShowing = [&] { QVERIFY(host::writeReminders(schedule, rebuilt)); };
        const int exitCode = remind(schedule);
        m_service.whileShowing = nullptr;
        QCOMPARE(exitCode, 0);
        QCOMPARE(host::readReminders(schedule), QList{rebuilt.last()});
    }

    // Of three overdue reminders only the latest, pão, is shown; the other two are dropped, and
    // the file ends empty.
    void remindersMissedWhileOffShowAsOne() {
        const QString schedule = m_dir.filePath("tv_reminders.json");
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(host::writeReminders(schedule, {reminder(0, now.addSecs(-7200), "casa"),
                                                reminder(1, now.addSecs(-3600), "mesa"),
                                                reminder(2, now.addSecs(-60), "pão")}));
        QCOMPARE(remind(schedule), 0);
        QCOMPARE(m_service.shown, QStringList{"Portuguese: pão"});
        QVERIFY(host::readReminders(schedule).isEmpty());
    }

    // Like the app, the program escapes & for a service with body-markup.
    void theProgramEscapesBodiesForServicesThatReadMarkup() {
        const QString schedule = m_dir.filePath("tv_reminders.json");
        QVERIFY(
            host::writeReminders(schedule, {reminder(1, QDateTime::currentDateTime().addSecs(-5), "R&B")}));
        m_service.capabilities = QStringList{"body", "body-markup"};
        QCOMPARE(remind(schedule), 0);
        QCOMPARE(m_service.shown, QStringList{"Portuguese: R&amp;B"});
    }

    // With the service down, the program exits 1 and leaves the file as it was, so the next run
    // can still show the reminder.
    void withoutAServiceTheReminderWaitsForTheNextRun() {
        const QString schedule = m_dir.filePath("tv_reminders.json");
        const QList<ScheduledNotification> kept{
            reminder(0, QDateTime::currentDateTime().addSecs(-5), "casa")};
        QVERIFY(host::writeReminders(schedule, kept));
        QVERIFY(m_service.serve(m_bus, false));
        const int exitCode = remind(schedule);
        QVERIFY(m_service.serve(m_bus, true));
        QCOMPARE(exitCode, 1);
        QCOMPARE(host::readReminders(schedule), kept);
        QCOMPARE(remind(schedule), 0);
        QCOMPARE(m_service.shown, QStringList{"Portuguese: casa"});
        // A missing file is an empty schedule.
        QCOMPARE(remind(m_dir.filePath("missing.json")), 0);
    }
};

QTEST_GUILESS_MAIN(TestReminderTimer)
#include "tst_reminder_timer.moc"
