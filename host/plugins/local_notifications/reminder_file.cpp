/*
 * Turns the reminder schedule into a compact JSON array and back, and picks out the reminders that
 * fell due. Each reminder is one object holding its id, its texts and its time in UTC with
 * milliseconds. Reading skips any entry without a numeric id or a readable time instead of failing
 * the whole file.
 */
#include "reminder_file.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>

namespace tovira::host {

namespace {

QJsonObject toJson(const ScheduledNotification& reminder) {
    return QJsonObject{
        {QStringLiteral("id"), reminder.id},
        {QStringLiteral("title"), reminder.title},
        {QStringLiteral("body"), reminder.body},
        {QStringLiteral("payload"), reminder.payload},
        {QStringLiteral("at"), reminder.at.toUTC().toString(Qt::ISODateWithMs)},
    };
}

std::optional<ScheduledNotification> fromJson(const QJsonValue& value) {
    const QJsonObject o = value.toObject();
    // A time ending in Z is read back as UTC, so it names the same instant that was written.
    const QDateTime at = QDateTime::fromString(o.value(QLatin1String("at")).toString(), Qt::ISODateWithMs);
    if (!o.value(QLatin1String("id")).isDouble() || !at.isValid())
        return std::nullopt;
    return ScheduledNotification{
        o.value(QLatin1String("id")).toInt(), o.value(QLatin1String("title")).toString(),
        o.value(QLatin1String("body")).toString(), o.value(QLatin1String("payload")).toString(), at};
}

} // namespace

QList<ScheduledNotification> readReminders(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<ScheduledNotification> reminders;
    // A file that is not JSON, or holds no array, gives an empty array and reads as no reminders.
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array())
        if (const std::optional<ScheduledNotification> reminder = fromJson(value))
            reminders.append(*reminder);
    return reminders;
}

bool writeReminders(const QString& path, const QList<ScheduledNotification>& reminders) {
    QJsonArray array;
    for (const ScheduledNotification& reminder : reminders)
        array.append(toJson(reminder));
    const QByteArray bytes = QJsonDocument(array).toJson(QJsonDocument::Compact);
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit; a short write returns false before commit, so
    // the old file stays.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QList<ScheduledNotification> takeDue(QList<ScheduledNotification>& reminders, const QDateTime& now) {
    QList<ScheduledNotification> due;
    reminders.removeIf([&](const ScheduledNotification& reminder) {
        if (reminder.at > now)
            return false;
        due.append(reminder);
        return true;
    });
    return due;
}

ScheduledNotification latestOf(const QList<ScheduledNotification>& due) {
    return *std::max_element(
        due.cbegin(), due.cend(),
        [](const ScheduledNotification& a, const ScheduledNotification& b) { return a.at < b.at; });
}

} // namespace tovira::host
