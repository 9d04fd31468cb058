#include "reminder_plan.h"

#include <QTimeZone>
#include <algorithm>

namespace tovira::notify {

namespace {

constexpr qint64 kHorizonSeconds = 48 * 3600;
constexpr qsizetype kMaxReminders = 60;
constexpr int kMinInterval = 5;
constexpr int kMaxInterval = 240;

bool isHour(int hour) {
    return hour >= 0 && hour <= 23;
}

// The date at hour:00 on the zone's clock. An hour that the clocks skip when they move forward
// starts when they land.
QDateTime atHour(QDate date, int hour, const QTimeZone& zone) {
    const QDateTime exact(date, QTime(hour, 0), zone);
    if (exact.isValid())
        return exact;
    for (const QTimeZone::OffsetData& change : zone.transitions(date.startOfDay(zone), date.endOfDay(zone))) {
        const QDateTime landing = change.atUtc.toTimeZone(zone);
        if (landing.date() == date && landing.time() > QTime(hour, 0))
            return landing;
    }
    return {};
}

QString titleFor(const QString& course) {
    for (const auto& [code, name] : courseNames())
        if (code == course)
            return name;
    return QStringLiteral("Tovira");
}

} // namespace

const QList<std::pair<QString, QString>>& courseNames() {
    static const QList<std::pair<QString, QString>> names{
        {QStringLiteral("pt"), QStringLiteral("Portuguese")},
        {QStringLiteral("en"), QStringLiteral("English")}};
    return names;
}

QList<QDateTime> reminderSlots(const QDateTime& now, int startHour, int endHour, int intervalMin) {
    // An hour outside the clock (a hand-edited settings file) leaves no window to fill.
    if (!isHour(startHour) || !isHour(endHour))
        return {};
    const QTimeZone zone = now.timeZone();
    const qint64 step = qint64(std::clamp(intervalMin, kMinInterval, kMaxInterval)) * 60;
    const QDateTime horizon = now.addSecs(kHorizonSeconds);
    QList<QDateTime> times;
    QDateTime slot = atHour(now.date(), startHour, zone);
    while (slot.isValid() && slot < horizon && times.size() < kMaxReminders) {
        const QDate day = slot.date();
        // The next window opens at startHour on the clock, also across a daylight-saving change.
        if (slot > atHour(day, endHour, zone)) {
            slot = atHour(day.addDays(1), startHour, zone);
            continue;
        }
        // A step past midnight lands before the new day's window: no reminders at night.
        if (const QDateTime opening = atHour(day, startHour, zone); slot < opening) {
            slot = opening;
            continue;
        }
        if (slot > now)
            times.append(slot);
        slot = slot.addSecs(step);
    }
    return times;
}

QList<ScheduledNotification> planReminders(const QDateTime& now, const Settings& settings,
                                           const QList<DeckCard>& due) {
    if (due.isEmpty())
        return {};
    const QList<QDateTime> times =
        reminderSlots(now, settings.startHour, settings.endHour, settings.intervalMin);
    QList<ScheduledNotification> plan;
    for (qsizetype i = 0; i < times.size(); ++i) {
        const DeckCard& card = due.at(i % due.size());
        plan.append({int(i), titleFor(card.course), card.term, card.id, times.at(i)});
    }
    return plan;
}

} // namespace tovira::notify
