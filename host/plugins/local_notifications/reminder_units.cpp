/*
 * Builds the text of the two systemd user units for the reminders. The timer gets one UTC calendar
 * time per reminder. The service's command line is put together from quoted, escaped words, so
 * each path stays one argument. Both functions only return strings, and the caller writes them to
 * disk.
 */
#include "reminder_units.h"

#include <QTimeZone>

namespace tovira::host {

namespace {

// A word of a unit's command line: in double quotes, with the characters systemd would
// otherwise read as a specifier, a variable or the end of the word escaped.
QString execWord(const QString& word) {
    // An empty word, a line break or a NUL cannot be carried on one unit line, so such a word is
    // refused instead of being written.
    if (word.isEmpty() || word.contains(QLatin1Char('\n')) || word.contains(QLatin1Char('\r')) ||
        word.contains(QChar(0)))
        throw NotificationError("A path of the reminders cannot be written in a unit file");
    QString escaped = word;
    // Backslashes are doubled first, so the backslashes added in front of quotes are not doubled
    // again. For example, a"b becomes "a\"b" and 50% becomes "50%%".
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""))
        .replace(QLatin1Char('%'), QStringLiteral("%%"))
        .replace(QLatin1Char('$'), QStringLiteral("$$"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

QString reminderTimerUnit(const QList<ScheduledNotification>& reminders) {
    QString unit = QStringLiteral("# Written by Tovira whenever its reminders change.\n"
                                  "[Unit]\n"
                                  "Description=Tovira study reminders\n"
                                  "\n"
                                  "[Timer]\n");
    // An empty list gives a timer with no OnCalendar entry at all.
    for (const ScheduledNotification& reminder : reminders)
        unit += QStringLiteral("OnCalendar=") +
                reminder.at.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                QStringLiteral(" UTC\n");
    // AccuracySec=1s narrows the window systemd may delay the firing to one second.
    unit += QStringLiteral("Persistent=true\n"
                           "AccuracySec=1s\n"
                           "\n"
                           "[Install]\n"
                           "WantedBy=timers.target\n");
    return unit;
}

QString reminderServiceUnit(const QString& program, const QString& scheduleFile) {
    return QStringLiteral("# Written by Tovira whenever its reminders change.\n"
                          "[Unit]\n"
                          "Description=Show the Tovira study reminders that are due\n"
                          "\n"
                          "[Service]\n"
                          "Type=oneshot\n"
                          "ExecStart=") +
           execWord(program) + QLatin1Char(' ') + execWord(scheduleFile) + QLatin1Char('\n');
}

} // namespace tovira::host
