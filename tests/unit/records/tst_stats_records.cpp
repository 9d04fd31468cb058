#include "data/api/records/stats.h"
#include "json_fixture.h"

#include <QTest>
#include <climits>
#include <functional>

using namespace tovira;
using namespace tovira::api;

namespace {

using Reader = std::function<std::optional<int>(const Stats&)>;

// Every number of the statistics: where the server puts it ("a/b" a key of an object, "a[]/b" a
// key of the first element of a list) and how the record gives it back. The whole-or-none ones
// keep an absence; the others read it as 0.
struct NumericField {
    const char* path;
    bool wholeOrNone;
    Reader read;
};

const QList<NumericField>& numericFields() {
    static const QList<NumericField> fields{
        {"totals/pt_words", false, [](const Stats& s) { return s.ptWords; }},
        {"totals/en_words", false, [](const Stats& s) { return s.enWords; }},
        {"totals/drills", false, [](const Stats& s) { return s.drills; }},
        {"totals/learned", false, [](const Stats& s) { return s.learned; }},
        {"totals/due_now", false, [](const Stats& s) { return s.dueNow; }},
        {"totals/answers", false, [](const Stats& s) { return s.answers; }},
        {"forecast[]/n", false, [](const Stats& s) { return s.forecast.value(0).n; }},
        {"by_exercise[]/n", false, [](const Stats& s) { return s.byExercise.value(0).n; }},
        {"by_exercise[]/pct", true, [](const Stats& s) { return s.byExercise.value(0).pct; }},
        {"weakest[]/lapses", false, [](const Stats& s) { return s.weakest.value(0).lapses; }},
        {"retention_30d", true, [](const Stats& s) { return s.retention30d; }},
        {"ciple/vocabulary", false, [](const Stats& s) { return s.ciple.vocabulary; }},
        {"ciple/grammar", true, [](const Stats& s) { return s.ciple.grammar; }},
        {"ciple/listening", true, [](const Stats& s) { return s.ciple.listening; }},
        {"ciple/production", true, [](const Stats& s) { return s.ciple.production; }},
        {"ciple/overall", false, [](const Stats& s) { return s.ciple.overall; }},
        {"ciple/words_learned", false, [](const Stats& s) { return s.ciple.wordsLearned; }},
        {"ciple/words_target", false, [](const Stats& s) { return s.ciple.wordsTarget; }},
    };
    return fields;
}

// The statistics object holding `value` (JSON text; empty for a missing key) at the field's place.
QByteArray statsWith(const QByteArray& path, const QByteArray& value) {
    const qsizetype slash = path.indexOf('/');
    const QByteArray key = slash < 0 ? path : path.left(slash);
    const QByteArray member = value.isEmpty() ? QByteArray() : '"' + path.mid(slash + 1) + "\": " + value;
    if (slash < 0)
        return value.isEmpty() ? "{}" : "{\"" + key + "\": " + value + '}';
    if (key.endsWith("[]"))
        return "{\"" + key.chopped(2) + "\": [{" + member + "}]}";
    return "{\"" + key + "\": {" + member + "}}";
}

} // namespace

// Each number of the statistics is read by one rule: absent or null gives the default, a number
// is cut toward zero and held inside the int range.
class TestStatsRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyNumber_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QByteArray>("value");
        // An invalid QVariant: none.
        QTest::addColumn<QVariant>("expected");
        const struct {
            const char* name;
            QByteArray value;
            QVariant number; // invalid: the field's default
        } cases[] = {
            {"missing", {}, {}},
            {"null", "null", {}},
            {"zero", "0", 0},
            {"whole", "41", 41},
            {"cut down", "12.7", 12},
            {"cut toward zero", "-3.9", -3},
            {"too large", "1e12", INT_MAX},
            {"too small", "-1e12", INT_MIN},
        };
        for (int f = 0; f < numericFields().size(); ++f) {
            const NumericField& field = numericFields().at(f);
            for (const auto& c : cases) {
                QVariant expected = c.number;
                if (!expected.isValid() && !field.wholeOrNone)
                    expected = 0;
                QTest::addRow("%s %s", field.path, c.name) << f << c.value << expected;
            }
        }
    }

    void everyNumber() {
        QFETCH(int, field);
        QFETCH(QByteArray, value);
        QFETCH(QVariant, expected);
        const NumericField& f = numericFields().at(field);
        const std::optional<int> read = f.read(Stats::fromJson(test::jsonObject(statsWith(f.path, value))));
        if (expected.isValid())
            QCOMPARE(read, std::optional<int>(expected.toInt()));
        else
            QCOMPARE(read, std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestStatsRecords)
#include "tst_stats_records.moc"
