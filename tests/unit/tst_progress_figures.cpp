/*
 * Tests the figures that the progress page derives from the statistics. _orderedUnits puts units
 * in the course curriculum's order and walks them, opening a unit only while every earlier one
 * keeps the next open. forecastColumns scales the bar heights, and weekdayLetter turns a day
 * string into a letter. pctBand and percentText classify and print a percentage, _exerciseName
 * names exercise codes, and answersLine builds the totals line. walk flattens the walk into
 * "unit:open" or "unit:closed" strings so that each case reads as one list.
 */
#include "pages/progress/progress_figures.h"

#include <QTest>

using namespace tovira;
using namespace tovira::progress;
using api::UnitStat;

// The metatype declaration lets QList<UnitStat> serve as a QTest data column.
Q_DECLARE_METATYPE(QList<UnitStat>)

// What the progress page draws from the numbers: the unit order and its locks, the forecast's
// columns, the colour bands and the totals line.
class TestProgressFigures : public QObject {
    Q_OBJECT

    // "key:open" for each unit shown, in order.
    static QStringList walk(const QString& course, const QList<UnitStat>& units) {
        QStringList out;
        for (const ShownUnit& shown : _orderedUnits(course, units))
            out << shown.stat.unit + (shown.open ? ":open" : ":closed");
        return out;
    }

private Q_SLOTS:
    void unlockWalk_data() {
        QTest::addColumn<QString>("course");
        QTest::addColumn<QList<UnitStat>>("units");
        QTest::addColumn<QStringList>("shown");
        // basics is given last but is shown first, by the pt curriculum's order, and unknown "zzz"
        // comes last. 6 of 10 in basics is 60%, which closes everything after it.
        QTest::newRow("60% of the first unit closes the rest")
            << "pt" << QList<UnitStat>{{"casa", 10, 10, 0}, {"zzz", 4, 4, 4}, {"basics", 10, 6, 2}}
            << QStringList{"basics:open", "casa:closed", "zzz:closed"};
        // 7 of 10 is 70%, which opens the next unit. The later units are then open too, whatever
        // their own numbers.
        QTest::newRow("70% opens the next")
            << "pt" << QList<UnitStat>{{"casa", 10, 10, 0}, {"zzz", 4, 4, 4}, {"basics", 10, 7, 2}}
            << QStringList{"basics:open", "casa:open", "zzz:open"};
        // A first unit with zero cards keeps the next one closed, even though "frases" is full.
        QTest::newRow("a unit with no cards closes everything after it")
            << "pt" << QList<UnitStat>{{"basics", 0, 0, 0}, {"frases", 5, 5, 5}}
            << QStringList{"basics:open", "frases:closed"};
        // The walk does not reopen: after basics closes frases, frases at 5 of 5 does not open
        // numeros.
        QTest::newRow("once closed, a full unit does not open the next")
            << "pt" << QList<UnitStat>{{"basics", 10, 1, 0}, {"frases", 5, 5, 5}, {"numeros", 5, 5, 5}}
            << QStringList{"basics:open", "frases:closed", "numeros:closed"};
        // The later basics entry, with 9 of 10, replaces the earlier one, with 1 of 10, so frases
        // opens.
        QTest::newRow("a later duplicate replaces the earlier one")
            << "pt" << QList<UnitStat>{{"basics", 10, 1, 0}, {"frases", 3, 0, 0}, {"basics", 10, 9, 0}}
            << QStringList{"basics:open", "frases:open"};
        // With no known units, the input order is kept; 2 of 2 opens alpha, and then mid.
        QTest::newRow("units unknown to the curriculum keep the server's order")
            << "pt" << QList<UnitStat>{{"zeta", 2, 2, 0}, {"alpha", 2, 2, 0}, {"mid", 2, 0, 0}}
            << QStringList{"zeta:open", "alpha:open", "mid:open"};
        // The English curriculum puts glue first; 6 of 8 is 75%, which opens work.
        QTest::newRow("the English curriculum")
            << "en" << QList<UnitStat>{{"mine", 1, 1, 0}, {"work", 8, 8, 1}, {"glue", 8, 6, 1}}
            << QStringList{"glue:open", "work:open", "mine:open"};
        // A course with no curriculum keeps the input order; mine, at 1 of 1, opens basics.
        QTest::newRow("a course without a curriculum")
            << "fr" << QList<UnitStat>{{"mine", 1, 1, 0}, {"basics", 2, 0, 0}}
            << QStringList{"mine:open", "basics:open"};
        QTest::newRow("no units") << "pt" << QList<UnitStat>{} << QStringList{};
    }

    void unlockWalk() {
        QFETCH(QString, course);
        QFETCH(QList<UnitStat>, units);
        QFETCH(QStringList, shown);
        QCOMPARE(walk(course, units), shown);
    }

    void forecastGeometry_data() {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<double>>("firstHeights");
        QTest::newRow("scaled by the largest count")
            << QList<int>{4, 2, 1, 0} << 4 << QList<double>{60, 30, 15, 3};
        QTest::newRow("all zero: every bar at its least")
            << QList<int>{0, 0, 0} << 3 << QList<double>{3, 3, 3};
        // The 20th day holds the largest count: it is not drawn, yet it sets the scale.
        QTest::newRow("twenty days draw fourteen")
            << (QList<int>(19, 10) << 100) << 14 << QList<double>{6, 6};
        // 1 / 1000 × 60 gives 0.06, which is lifted to 3.
        QTest::newRow("a tiny share is lifted to 3") << QList<int>{1000, 1} << 2 << QList<double>{60, 3};
    }

    void forecastGeometry() {
        QFETCH(QList<int>, counts);
        QFETCH(int, columns);
        QFETCH(QList<double>, firstHeights);
        QList<api::ForecastDay> days;
        // Every day carries the same date string, because only the counts affect the heights.
        for (int n : counts)
            days.append({QStringLiteral("2025-03-17"), n});
        const QList<ForecastColumn> drawn = forecastColumns(days);
        QCOMPARE(drawn.size(), columns);
        for (qsizetype i = 0; i < firstHeights.size(); ++i)
            QCOMPARE(drawn.at(i).barHeight, firstHeights.at(i));
    }

    void weekdayLetters_data() {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("letter");
        QTest::newRow("Monday") << "2025-03-17"
                                << "M";
        // Thursday gives "T", and Saturday and Sunday both give "S", so the letter alone does not
        // identify a day.
        QTest::newRow("Thursday") << "2025-03-20"
                                  << "T";
        QTest::newRow("Saturday") << "2025-03-22"
                                  << "S";
        QTest::newRow("Sunday") << "2025-03-16"
                                << "S";
        // Text that is not a date, an empty string and an impossible date all give "M".
        QTest::newRow("not a date") << "soon"
                                    << "M";
        QTest::newRow("empty") << ""
                               << "M";
        QTest::newRow("no such day") << "2025-02-30"
                                     << "M";
    }

    void weekdayLetters() {
        QFETCH(QString, day);
        QFETCH(QString, letter);
        QCOMPARE(weekdayLetter(day), letter);
    }

    void exerciseBands_data() {
        QTest::addColumn<std::optional<int>>("pct");
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("text");
        // The cases test the band edges: 80 and above is High, 60 to 79 is Mid, and below 60 is
        // Low.
        QTest::newRow("80") << std::optional<int>(80) << int(Band::High) << "80%";
        QTest::newRow("79") << std::optional<int>(79) << int(Band::Mid) << "79%";
        QTest::newRow("60") << std::optional<int>(60) << int(Band::Mid) << "60%";
        QTest::newRow("59") << std::optional<int>(59) << int(Band::Low) << "59%";
        // A measured 0 is Low and prints as "0%"; only a missing value gives None and "—".
        QTest::newRow("0, measured") << std::optional<int>(0) << int(Band::Low) << "0%";
        QTest::newRow("none") << std::optional<int>() << int(Band::None) << "—";
    }

    void exerciseBands() {
        QFETCH(std::optional<int>, pct);
        QFETCH(int, band);
        QFETCH(QString, text);
        QCOMPARE(int(pctBand(pct)), band);
        QCOMPARE(percentText(pct), text);
    }

    void exerciseNames() {
        // A known code gets a readable name, two codes share one name, and an unknown code comes
        // back as it is.
        QCOMPARE(_exerciseName("app_listen"), "Listen and choose (app)");
        QCOMPARE(_exerciseName("t_ru"), _exerciseName("term_trans"));
        QCOMPARE(_exerciseName("morse"), "morse");
    }

    void answersLineNamesDrillsOnlyWhenThereAreAny() {
        api::Stats stats;
        stats.answers = 912;
        stats.ptWords = 120;
        stats.enWords = 30;
        QCOMPARE(answersLine(stats), "912 answers · 120 pt + 30 en in the deck");
        stats.drills = 3;
        // The drills part is added only once drills is nonzero, after another " · ".
        QCOMPARE(answersLine(stats), "912 answers · 120 pt + 30 en in the deck · 3 drills");
    }
};

QTEST_GUILESS_MAIN(TestProgressFigures)
#include "tst_progress_figures.moc"
