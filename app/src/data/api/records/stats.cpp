/*
 * Reads the statistics answer. Stats takes its counters from the nested "totals" object, its three
 * lists from their arrays through _records, and its Ciple from the "ciple" object. Any strict
 * reader that throws stops the whole read.
 */
#include "stats.h"

#include "field_readers.h"
#include "record_list.h"

namespace tovira::api {

ForecastDay ForecastDay::fromJson(const QJsonObject& o) {
    return {strict::text(o, u"day"), strict::n(o, u"n")};
}

ExerciseResult ExerciseResult::fromJson(const QJsonObject& o) {
    // `pct` goes through pctOf, so a missing share stays distinct from 0%.
    return {strict::text(o, u"exercise"), strict::n(o, u"n"), strict::pctOf(o, u"pct")};
}

WeakCard WeakCard::fromJson(const QJsonObject& o) {
    return {strict::text(o, u"id"), strict::n(o, u"lapses"), strict::text(o, u"term"),
            strict::text(o, u"trans")};
}

// Only vocabulary, overall and the word counts default to 0. Grammar, listening and production
// stay none while unmeasured.
Ciple Ciple::fromJson(const QJsonObject& o) {
    return {
        .vocabulary = strict::n(o, u"vocabulary"),
        .grammar = strict::pctOf(o, u"grammar"),
        .listening = strict::pctOf(o, u"listening"),
        .production = strict::pctOf(o, u"production"),
        .overall = strict::n(o, u"overall"),
        .wordsLearned = strict::n(o, u"words_learned"),
        .wordsTarget = strict::n(o, u"words_target"),
    };
}

Stats Stats::fromJson(const QJsonObject& o) {
    // A "totals" that is not an object throws here, before any counter is read.
    const QJsonObject totals = strict::object(o, u"totals");
    return {
        .ptWords = strict::n(totals, u"pt_words"),
        .enWords = strict::n(totals, u"en_words"),
        .drills = strict::n(totals, u"drills"),
        .learned = strict::n(totals, u"learned"),
        .dueNow = strict::n(totals, u"due_now"),
        .answers = strict::n(totals, u"answers"),
        .forecast = _records<ForecastDay>(o.value(u"forecast")),
        .byExercise = _records<ExerciseResult>(o.value(u"by_exercise")),
        .weakest = _records<WeakCard>(o.value(u"weakest")),
        .retention30d = strict::pctOf(o, u"retention_30d"),
        .ciple = Ciple::fromJson(strict::object(o, u"ciple")),
    };
}

} // namespace tovira::api
