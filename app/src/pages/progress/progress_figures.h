#pragma once

#include "data/api/records/stats.h"
#include "data/api/records/units.h"

#include <QList>
#include <QString>
#include <optional>

// What the progress page draws, worked out from the statistics: the unit order with its locks,
// the forecast columns, the exercise names and their colour bands.
namespace tovira::progress {

// A unit opens once every unit before it has started this share of its cards.
inline constexpr double kUnlockShare = 0.7;
inline constexpr int kForecastColumns = 14;
inline constexpr double kBarMax = 60;
inline constexpr double kBarMin = 3;
inline constexpr int kWeakestShown = 6;

struct ShownUnit {
    api::UnitStat stat;
    bool open = true;
    bool operator==(const ShownUnit&) const = default;
};

// The units in the course's curriculum order, then the others in the server's order (a later
// duplicate replaces an earlier one), each open while every unit before it is well started.
[[nodiscard]] QList<ShownUnit> _orderedUnits(const QString& course, const QList<api::UnitStat>& units);

struct ForecastColumn {
    int n = 0;
    double barHeight = kBarMin;
    QString letter;
    bool operator==(const ForecastColumn&) const = default;
};

// The first 14 days, their bars scaled by the largest count of the whole forecast.
[[nodiscard]] QList<ForecastColumn> forecastColumns(const QList<api::ForecastDay>& forecast);
// The weekday letter of an ISO date, Monday first; "M" for a text that is not a date.
[[nodiscard]] QString weekdayLetter(const QString& day);

[[nodiscard]] QString _exerciseName(const QString& key);

enum class Band { High, Mid, Low, None };
// From 80 up high, from 60 mid, below that low; none when not measured.
[[nodiscard]] Band pctBand(std::optional<int> pct);

// "87%", or "—" when there is no figure.
[[nodiscard]] QString percentText(std::optional<int> pct);

// "912 answers · 120 pt + 30 en in the deck", with " · 3 drills" when there are any.
[[nodiscard]] QString answersLine(const api::Stats& stats);

} // namespace tovira::progress
