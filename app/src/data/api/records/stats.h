#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The account's statistics. Reading is strict: a number that is not a number, a text that is not a
// text, or a "totals" or "ciple" that is not an object throws RecordTypeError, and no record is
// made. Absent and null values take the defaults; "whole or none" fields keep the absence.
namespace tovira::api {

// Reviews due on one coming day.
struct ForecastDay {
    // An ISO 8601 date.
    QString day{};
    int n = 0;

    [[nodiscard]] static ForecastDay fromJson(const QJsonObject& object);
    bool operator==(const ForecastDay&) const = default;
};

// The answers given to one kind of exercise.
struct ExerciseResult {
    QString exercise{};
    int n = 0;
    // The share that was right, in percent.
    std::optional<int> pct{};

    [[nodiscard]] static ExerciseResult fromJson(const QJsonObject& object);
    bool operator==(const ExerciseResult&) const = default;
};

// One of the cards failed most.
struct WeakCard {
    QString id{};
    int lapses = 0;
    QString term{};
    QString trans{};

    [[nodiscard]] static WeakCard fromJson(const QJsonObject& object);
    bool operator==(const WeakCard&) const = default;
};

// Readiness for the CIPLE exam, in percent; none means that side has not been measured yet.
struct Ciple {
    int vocabulary = 0;
    std::optional<int> grammar{};
    std::optional<int> listening{};
    std::optional<int> production{};
    int overall = 0;
    int wordsLearned = 0;
    int wordsTarget = 0;

    [[nodiscard]] static Ciple fromJson(const QJsonObject& object);
    bool operator==(const Ciple&) const = default;
};

// The statistics object as the server answers it.
struct Stats {
    int ptWords = 0;
    int enWords = 0;
    int drills = 0;
    int learned = 0;
    int dueNow = 0;
    int answers = 0;
    QList<ForecastDay> forecast{};
    QList<ExerciseResult> byExercise{};
    QList<WeakCard> weakest{};
    // Retention over the last 30 days, in percent.
    std::optional<int> retention30d{};
    Ciple ciple{};

    [[nodiscard]] static Stats fromJson(const QJsonObject& object);
    bool operator==(const Stats&) const = default;
};

} // namespace tovira::api
