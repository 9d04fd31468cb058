/*
 * Tests the daily phrasebook. dayNumber turns a time into a count of whole days from the midnight
 * that the first data row marks as day 0. choose takes the cards tagged exactly "frase" and picks
 * up to kShown of them for a day number, picking the same cards for the same day. deck builds the
 * fixture: the first phrases cards carry "frase", and the remaining ones carry only "frases".
 */
#include "pages/translate/phrasebook.h"

#include <QTest>

using namespace tovira;
using namespace Qt::Literals::StringLiterals;

// The daily phrasebook: the day count and the choice it seeds.
class TestPhrasebook : public QObject {
    Q_OBJECT

    static QList<DeckCard> deck(int phrases, int others) {
        QList<DeckCard> cards;
        for (int i = 0; i < phrases + others; ++i) {
            DeckCard card;
            card.id = u"c%1"_s.arg(i);
            card.term = u"term %1"_s.arg(i);
            // The others carry "frases" alone, so any match on a prefix of the tag would wrongly
            // count them.
            card.tags = i < phrases ? QStringList{u"saudação"_s, u"frase"_s} : QStringList{u"frases"_s};
            cards.append(card);
        }
        return cards;
    }

    static QStringList ids(const QList<DeckCard>& cards) {
        QStringList list;
        for (const DeckCard& card : cards)
            list.append(card.id);
        return list;
    }

private Q_SLOTS:
    void dayNumber_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qint64>("day");
        QTest::newRow("the first midnight") << QDateTime(QDate(2026, 1, 1), QTime(0, 0)) << qint64(0);
        QTest::newRow("the first day's last minute")
            << QDateTime(QDate(2026, 1, 1), QTime(23, 59)) << qint64(0);
        QTest::newRow("the next midnight") << QDateTime(QDate(2026, 1, 2), QTime(0, 0)) << qint64(1);
        // A year later gives day 365.
        QTest::newRow("a year on") << QDateTime(QDate(2027, 1, 1), QTime(12, 0)) << qint64(365);
        // The part of a day is dropped towards the start, also before it.
        QTest::newRow("half a day before") << QDateTime(QDate(2025, 12, 31), QTime(12, 0)) << qint64(0);
        // Half a day before gives 0, while two whole days before gives −2.
        QTest::newRow("two days before") << QDateTime(QDate(2025, 12, 30), QTime(0, 0)) << qint64(-2);
    }
    void dayNumber() {
        QFETCH(QDateTime, now);
        QFETCH(qint64, day);
        QCOMPARE(phrasebook::dayNumber(now), day);
    }

    void choiceIsFixedForADayAndChangesAcrossDays() {
        const QList<DeckCard> cards = deck(20, 5);
        // 70 is an arbitrary day number; choose takes it directly instead of a time.
        const QList<DeckCard> today = phrasebook::choose(cards, 70);
        // With 20 phrase cards, the choice is exactly kShown cards long.
        QCOMPARE(today.size(), phrasebook::kShown);
        for (const DeckCard& card : today)
            QVERIFY(card.tags.contains(u"frase"_s));
        // A second call for the same day must give the same ids in the same order.
        QCOMPARE(ids(phrasebook::choose(cards, 70)), ids(today));
        // Over a week at least one other day gives another choice.
        bool changed = false;
        // Days 71 to 77 must include at least one day with a different choice.
        for (qint64 day = 71; day < 78; ++day)
            changed = changed || ids(phrasebook::choose(cards, day)) != ids(today);
        QVERIFY(changed);
    }

    void fewerPhrasesThanShown() {
        // With only 4 phrase cards, all four are returned.
        const QList<DeckCard> four = phrasebook::choose(deck(4, 3), 9);
        QCOMPARE(four.size(), 4);
        // Only the membership is checked, not the order, so the ids are sorted first.
        QStringList sorted = ids(four);
        sorted.sort();
        QCOMPARE(sorted, (QStringList{u"c0"_s, u"c1"_s, u"c2"_s, u"c3"_s}));
        // A tag that only starts like the phrase tag is not one.
        QVERIFY(phrasebook::choose(deck(0, 6), 9).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPhrasebook)
#include "tst_phrasebook.moc"
