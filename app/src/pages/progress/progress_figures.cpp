/*
 * Turns the statistics records into what the progress page shows: the ordered units with their
 * locks, the scaled forecast bars, readable exercise names, percentage bands and text lines. Each
 * function works only from its arguments and the header's constants.
 */
#include "progress_figures.h"

#include "data/curriculum.h"

#include <QDate>
#include <QHash>
#include <algorithm>

namespace tovira::progress {

// Units are ordered in two passes: first the curriculum keys that the server sent, then keys the
// curriculum lacks, in the order the server first sent them. A second pass sets the locks: `open`
// stays true until one unit has started under kUnlockShare of its cards, and from then on every
// later unit is closed.
QList<ShownUnit> _orderedUnits(const QString& course, const QList<api::UnitStat>& units) {
    QHash<QString, api::UnitStat> byKey;
    QStringList serverOrder;
    for (const api::UnitStat& unit : units) {
        // A unit's position is recorded the first time its key is seen, but the insert overwrites
        // the stat, so a duplicate keeps the first position and the last figures.
        if (!byKey.contains(unit.unit))
            serverOrder.append(unit.unit);
        byKey.insert(unit.unit, unit);
    }
    const QStringList& known = curriculum(course);
    QStringList order;
    for (const QString& key : known)
        if (byKey.contains(key))
            order.append(key);
    for (const QString& key : serverOrder)
        if (!known.contains(key))
            order.append(key);

    QList<ShownUnit> shown;
    bool open = true;
    for (const QString& key : order) {
        const api::UnitStat& unit = byKey[key];
        shown.append({unit, open});
        // A unit with no cards counts as 0 started, so it closes every unit after it. Example: 7
        // of 10 started gives 0.7, which meets the 0.7 share and keeps the next unit open.
        const double started = unit.total > 0 ? double(unit.started) / unit.total : 0.0;
        open = open && started >= kUnlockShare;
    }
    return shown;
}

QString weekdayLetter(const QString& day) {
    static const QString letters[] = {QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("W"),
                                      QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("S"),
                                      QStringLiteral("S")};
    const QDate date = QDate::fromString(day, Qt::ISODate);
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so subtracting one indexes the seven letters.
    return date.isValid() ? letters[date.dayOfWeek() - 1] : QStringLiteral("M");
}

QList<ForecastColumn> forecastColumns(const QList<api::ForecastDay>& forecast) {
    // Starting at 1 keeps an empty or all-zero forecast from dividing by zero. The largest count
    // comes from every day, not only the days shown.
    int largest = 1;
    for (const api::ForecastDay& day : forecast)
        largest = std::max(largest, day.n);
    QList<ForecastColumn> columns;
    for (const api::ForecastDay& day : forecast.mid(0, kForecastColumns))
        columns.append(
            {day.n, std::clamp(kBarMax * day.n / largest, kBarMin, kBarMax), weekdayLetter(day.day)});
    return columns;
}

QString _exerciseName(const QString& key) {
    static const QHash<QString, QString> names{
        {QStringLiteral("app_term_trans"), QStringLiteral("Word → meaning (app)")},
        {QStringLiteral("app_trans_term"), QStringLiteral("Meaning → word (app)")},
        {QStringLiteral("app_listen"), QStringLiteral("Listen and choose (app)")},
        {QStringLiteral("t_ru"), QStringLiteral("Word → meaning")},
        {QStringLiteral("term_trans"), QStringLiteral("Word → meaning")},
        {QStringLiteral("ru_t"), QStringLiteral("Meaning → word")},
        {QStringLiteral("trans_term"), QStringLiteral("Meaning → word")},
        {QStringLiteral("audio"), QStringLiteral("Listen and choose")},
        {QStringLiteral("dictation"), QStringLiteral("Dictation")},
        {QStringLiteral("cloze"), QStringLiteral("Fill the gap")},
        {QStringLiteral("drill"), QStringLiteral("Grammar drill")},
        {QStringLiteral("voice"), QStringLiteral("Pronunciation")},
        {QStringLiteral("type"), QStringLiteral("Typed answer")},
        {QStringLiteral("app_talk"), QStringLiteral("Coach (app)")},
    };
    // A key with no entry is shown as the key itself.
    return names.value(key, key);
}

Band pctBand(std::optional<int> pct) {
    if (!pct)
        return Band::None;
    if (*pct >= 80)
        return Band::High;
    // Both bounds are inclusive: 80 is High, 79 and 60 are Mid, 59 is Low.
    return *pct >= 60 ? Band::Mid : Band::Low;
}

QString percentText(std::optional<int> pct) {
    return pct ? QString::number(*pct) + u'%' : QStringLiteral("—");
}

QString answersLine(const api::Stats& stats) {
    QString line = QStringLiteral("%1 answers · %2 pt + %3 en in the deck")
                       .arg(stats.answers)
                       .arg(stats.ptWords)
                       .arg(stats.enWords);
    if (stats.drills >= 1)
        line += QStringLiteral(" · %1 drills").arg(stats.drills);
    return line;
}

} // namespace tovira::progress
