/*
 * Checks how Stats::fromJson turns a statistics JSON object into a Stats record. An empty object
 * or nulls give a default-constructed record, fractions are cut to whole numbers, and optional
 * readings keep their absence. A value of the wrong JSON kind throws RecordTypeError. Each slot
 * builds its input with test::jsonObject, and wrongKindFails runs once per row of
 * wrongKindFails_data.
 */
#include "data/api/records/record_type_error.h"
#include "data/api/records/stats.h"
#include "json_fixture.h"

#include <QTest>

using namespace tovira;
using namespace tovira::api;

class TestStats : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyObjectGivesDefaults() {
        const Stats s = Stats::fromJson({});
        QCOMPARE(s, Stats{});
        // The six totals add up to 0 here because each one falls back to 0 when its key is
        // missing.
        QCOMPARE(s.ptWords + s.enWords + s.drills + s.learned + s.dueNow + s.answers, 0);
        QVERIFY(s.forecast.isEmpty() && s.byExercise.isEmpty() && s.weakest.isEmpty());
        // retention30d is optional, so a missing key leaves it empty rather than 0, while
        // vocabulary and overall below fall back to 0.
        QVERIFY(!s.retention30d);
        QCOMPARE(s.ciple.vocabulary, 0);
        QCOMPARE(s.ciple.overall, 0);
        QVERIFY(!s.ciple.grammar && !s.ciple.listening && !s.ciple.production);
    }

    void nullsGiveDefaults() {
        // A null section, or a null field inside a section, is read as if the key were missing, so
        // both documents still equal Stats{}.
        QCOMPARE(Stats::fromJson(test::jsonObject(R"({"totals": null, "ciple": null, "forecast": null,)"
                                                  R"( "retention_30d": null})")),
                 Stats{});
        QCOMPARE(
            Stats::fromJson(test::jsonObject(R"({"totals": {"learned": null}, "ciple": {"grammar": null}})")),
            Stats{});
    }

    void readsEveryField() {
        // Fractions are cut toward zero: en_words 30.9 gives 30, pct 79.6 gives 79, retention 87.9
        // gives 87 and listening 12.5 gives 12. The second exercise's missing pct and the missing
        // production stay empty.
        const Stats s = Stats::fromJson(test::jsonObject(
            R"({"totals": {"pt_words": 120, "en_words": 30.9, "drills": 3, "learned": 80, "due_now": 7,)"
            R"( "answers": 912}, "forecast": [{"day": "2025-03-17", "n": 4}, {"day": "2025-03-18", "n": 0}],)"
            R"( "by_exercise": [{"exercise": "cloze", "n": 20, "pct": 79.6}, {"exercise": "voice", "n": 2}],)"
            R"( "weakest": [{"id": "c12", "lapses": 5, "term": "saudade", "trans": "longing"}],)"
            R"( "retention_30d": 87.9, "ciple": {"vocabulary": 41, "grammar": 0, "listening": 12.5,)"
            R"( "overall": 30, "words_learned": 410, "words_target": 1000}})"));
        QCOMPARE(s.ptWords, 120);
        QCOMPARE(s.enWords, 30);
        QCOMPARE(s.drills, 3);
        QCOMPARE(s.learned, 80);
        QCOMPARE(s.dueNow, 7);
        QCOMPARE(s.answers, 912);
        QCOMPARE(s.forecast, (QList<ForecastDay>{{"2025-03-17", 4}, {"2025-03-18", 0}}));
        QCOMPARE(s.byExercise, (QList<ExerciseResult>{{"cloze", 20, 79}, {"voice", 2, std::nullopt}}));
        QCOMPARE(s.weakest, (QList<WeakCard>{{"c12", 5, "saudade", "longing"}}));
        QCOMPARE(s.retention30d, 87);
        QCOMPARE(s.ciple, (Ciple{41, 0, 12, std::nullopt, 30, 410, 1000}));
        // Measured at 0 is not the same as not measured.
        QVERIFY(s.ciple.grammar.has_value());
    }

    void forecastSkipsNonObjects() {
        // Non-object forecast entries are skipped, and an entry without n gets n 0. A weakest
        // value that is an object instead of a list gives an empty list rather than an error.
        const Stats s = Stats::fromJson(test::jsonObject(
            R"({"forecast": [3, "2025-03-17", {"day": "2025-03-17"}], "weakest": {"id": "x"}})"));
        QCOMPARE(s.forecast, (QList<ForecastDay>{{"2025-03-17", 0}}));
        QVERIFY(s.weakest.isEmpty());
    }

    void wrongKindFails_data() {
        QTest::addColumn<QByteArray>("json");
        // Each row puts one value of the wrong JSON kind where a section, count, text or readiness
        // is expected; unlike the weakest case above, these must throw.
        QTest::newRow("totals as an array") << QByteArray(R"({"totals": [1, 2]})");
        QTest::newRow("totals as a text") << QByteArray(R"({"totals": "{}"})");
        QTest::newRow("ciple as a number") << QByteArray(R"({"ciple": 40})");
        QTest::newRow("count as a text") << QByteArray(R"({"totals": {"pt_words": "120"}})");
        QTest::newRow("count as a bool") << QByteArray(R"({"totals": {"due_now": true}})");
        QTest::newRow("retention as a text") << QByteArray(R"({"retention_30d": "87"})");
        QTest::newRow("readiness as a text") << QByteArray(R"({"ciple": {"listening": "n/a"}})");
        QTest::newRow("vocabulary as an object") << QByteArray(R"({"ciple": {"vocabulary": {}}})");
        QTest::newRow("forecast count") << QByteArray(R"({"forecast": [{"day": "2025-03-17", "n": "4"}]})");
        QTest::newRow("forecast day") << QByteArray(R"({"forecast": [{"day": 20250317}]})");
        QTest::newRow("exercise key") << QByteArray(R"({"by_exercise": [{"exercise": ["cloze"]}]})");
        QTest::newRow("exercise pct")
            << QByteArray(R"({"by_exercise": [{"exercise": "cloze", "pct": false}]})");
        QTest::newRow("weak card id") << QByteArray(R"({"weakest": [{"id": 12, "term": "x"}]})");
        QTest::newRow("weak card lapses") << QByteArray(R"({"weakest": [{"id": "c1", "lapses": "3"}]})");
    }

    void wrongKindFails() {
        QFETCH(QByteArray, json);
        // The result is cast to void because only the throw matters; the check fails if fromJson
        // returns normally or throws another type.
        QVERIFY_THROWS_EXCEPTION(RecordTypeError, (void)Stats::fromJson(test::jsonObject(json)));
    }
};

QTEST_GUILESS_MAIN(TestStats)
#include "tst_stats.moc"
