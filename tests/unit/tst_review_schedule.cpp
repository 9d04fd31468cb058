/*
 * Tests the review schedule: how due times are written as text and read back, how a grade moves a
 * card's due time and is saved to tv_due.json, how that file is read, which card is offered next
 * offline, and how dueSoon orders cards. Each test starts in a fresh app data folder, with an
 * empty deck cache and a reset due map. The clock is replaced by a lambda that returns m_now, so a
 * test moves time by assigning m_now. Decks go in through saveDeck under course "pt", and due maps
 * go in by writing tv_due.json and then resetting the in-memory map.
 */
#include "data/clock.h"
#include "data/store/deck_cache.h"
#include "data/store/review_schedule.h"
#include "test_env.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tovira;

// Runs with TZ=Europe/Lisbon, whose clocks move forward on 2026-03-29 and back on 2026-10-25.
class TestReviewSchedule : public QObject {
    Q_OBJECT
    QString m_dir;
    // The time the injected clock returns. The lambda captures this, so a new value takes effect
    // on the next clock read.
    QDateTime m_now;

    // The ISO text carries no offset, so the result is in local time and follows the zone's
    // daylight-saving changes.
    static QDateTime local(const char* text) { return QDateTime::fromString(text, Qt::ISODate); }

    // A deck of cards named by their ids, in the given order.
    static void useDeck(const QStringList& ids) {
        // Each card is built from JSON holding only an id, and the cards keep the order of ids,
        // which is the deck order the schedule uses for ties.
        auto deck = std::make_shared<QList<DeckCard>>();
        for (const QString& id : ids)
            deck->append(*DeckCard::fromJson(QJsonObject{{"id", id}}));
        saveDeck("pt", deck);
    }

    // The due map is reset after the file is written, so the next read takes the new file.
    void useDue(const QJsonObject& due) {
        test::writeFile(m_dir + "/tv_due.json", QJsonDocument(due).toJson());
        resetLocalDueForTests();
    }

    static QStringList ids(const QList<DeckCard>& cards) {
        QStringList out;
        for (const DeckCard& card : cards)
            out.append(card.id);
        return out;
    }

private Q_SLOTS:
    // Resetting the deck cache and the due map here keeps one test's cards from leaking into the
    // next. 10:00 on 1 March falls before the spring change.
    void init() {
        m_dir = test::freshAppData();
        deckCache().clear();
        resetLocalDueForTests();
        m_now = local("2026-03-01T10:00:00");
        clock::setNowForTests([this] { return m_now; });
    }

    void dueTimeText_data() {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole second") << local("2026-03-01T09:30:00") << "2026-03-01T09:30:00.000";
        QTest::newRow("milliseconds") << local("2026-12-31T23:59:59.007") << "2026-12-31T23:59:59.007";
        // In July the local zone is one hour ahead of UTC, so 12:00 UTC is shown as 13:00. Parsing
        // that text gives a local time for the same instant, and QDateTime equality compares
        // instants.
        QTest::newRow("utc shown in local time")
            << QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC) << "2026-07-01T13:00:00.000";
    }

    // Each row checks both directions: the formatted text, and that parsing it gives back the same
    // moment.
    void dueTimeText() {
        QFETCH(QDateTime, time);
        QFETCH(QString, text);
        QCOMPARE(tovira::dueTimeText(time), text);
        QCOMPARE(tovira::parseDueTime(text), time);
    }

    // Any fraction length is accepted, and so is none at all. Empty text, words and a day that
    // does not exist, such as 30 February, give no value.
    void parseDueTime_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("milliseconds") << "2026-03-01T09:30:00.000" << true;
        QTest::newRow("microseconds") << "2026-03-01T09:30:00.000123" << true;
        QTest::newRow("no fraction") << "2026-03-01T09:30:00" << true;
        QTest::newRow("garbage") << "soon" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("impossible date") << "2026-02-30T09:30:00.000" << false;
    }

    void parseDueTime() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(tovira::parseDueTime(text).has_value(), valid);
    }

    // Grade 1 adds 5 minutes, grade 2 adds 30 minutes, grade 3 adds one day, grade 4 adds four
    // days, and any other grade adds one hour. The last two rows show that days count as fixed
    // hours and not calendar days: 96 hours from 27 March 10:00 cross the spring change and land
    // at 11:00, and 24 hours from 24 October cross the fall change and land at 09:00.
    void bumpByGrade_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("grade");
        QTest::addColumn<QString>("due");
        QTest::newRow("again") << local("2026-03-01T10:00:00") << 1 << "2026-03-01T10:05:00.000";
        QTest::newRow("hard") << local("2026-03-01T10:00:00") << 2 << "2026-03-01T10:30:00.000";
        QTest::newRow("good") << local("2026-03-01T10:00:00") << 3 << "2026-03-02T10:00:00.000";
        QTest::newRow("easy") << local("2026-03-01T10:00:00") << 4 << "2026-03-05T10:00:00.000";
        QTest::newRow("other grade") << local("2026-03-01T10:00:00") << 7 << "2026-03-01T11:00:00.000";
        QTest::newRow("easy across spring forward")
            << local("2026-03-27T10:00:00") << 4 << "2026-03-31T11:00:00.000";
        QTest::newRow("good across fall back")
            << local("2026-10-24T10:00:00") << 3 << "2026-10-25T09:00:00.000";
    }

    void bumpByGrade() {
        QFETCH(QDateTime, now);
        QFETCH(int, grade);
        QFETCH(QString, due);
        m_now = now;
        // The bump reads the injected clock, so it is measured from the row's now.
        _bumpLocalDue("card", grade);
        QCOMPARE(localDue().value("card"), due);
        // The file must hold the same text as the in-memory map.
        const QJsonObject file = QJsonDocument::fromJson(test::readFile(m_dir + "/tv_due.json")).object();
        QCOMPARE(file.value("card").toString(), due);
    }

    // Values that are not strings are read as their JSON text: 5 becomes "5" and null becomes
    // "null". No reset is needed here because init already reset the map and nothing has read it
    // yet.
    void dueMapReadsEveryValueAsText() {
        test::writeFile(m_dir + "/tv_due.json", R"({"a": "2026-03-01T09:00:00.000", "b": 5, "c": null})");
        QCOMPARE(localDue().value("b"), "5");
        QCOMPARE(localDue().value("c"), "null");
    }

    // The deck is a, b, c and now is 10:00. Overdue cards, those due at or before now, come first,
    // earliest first, with deck order breaking ties. Failing that, the first card with no entry is
    // chosen, and failing that, the first deck card. Text that cannot be parsed counts as neither
    // overdue nor unanswered. So with a "bad", b tomorrow and c missing, the result is c.
    void nextCardOffline_data() {
        QTest::addColumn<QJsonObject>("due");
        QTest::addColumn<QString>("next");
        const QString tomorrow = "2026-03-02T10:00:00.000";
        const QString hourAgo = "2026-03-01T09:00:00.000";
        QTest::newRow("the overdue one") << QJsonObject{{"a", tomorrow}, {"b", hourAgo}} << "b";
        QTest::newRow("else the never answered") << QJsonObject{{"a", tomorrow}, {"b", tomorrow}} << "c";
        QTest::newRow("else the first")
            << QJsonObject{{"a", tomorrow}, {"b", tomorrow}, {"c", tomorrow}} << "a";
        QTest::newRow("earliest overdue wins")
            << QJsonObject{{"a", hourAgo}, {"b", "2026-03-01T08:00:00.000"}, {"c", hourAgo}} << "b";
        QTest::newRow("same instant: deck order") << QJsonObject{{"c", hourAgo}, {"b", hourAgo}} << "b";
        QTest::newRow("due right now counts")
            << QJsonObject{{"b", "2026-03-01T10:00:00.000"}, {"a", tomorrow}} << "b";
        QTest::newRow("unparsable counts as neither")
            << QJsonObject{{"a", "bad"}, {"b", tomorrow}, {"c", tomorrow}} << "a";
        QTest::newRow("unparsable is not never answered")
            << QJsonObject{{"a", "bad"}, {"b", tomorrow}} << "c";
    }

    void nextCardOffline() {
        QFETCH(QJsonObject, due);
        QFETCH(QString, next);
        useDeck({"a", "b", "c"});
        useDue(due);
        const auto card = tovira::nextCardOffline("pt");
        QVERIFY(card);
        QCOMPARE(card->id, next);
    }

    // No deck is cached for "en", so there is no card to offer.
    void nextCardOfflineWithoutADeck() { QCOMPARE(tovira::nextCardOffline("en"), std::nullopt); }

    // With 70 answered, card i is due 70 − i minutes after midnight, so c69 (1 minute) and then
    // c68 come first. 64 cards are returned, all of them answered. With 40 answered, the 40
    // answered cards are followed by 24 never-answered ones, which again makes 64. A 3-card deck
    // returns all three.
    void dueSoon_data() {
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("answered");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<int>("count");
        // Card i is due i minutes from a base, answered in reverse deck order.
        QTest::newRow("70 answered of 100") << 100 << 70 << QStringList{"c69", "c68"} << 64;
        QTest::newRow("40 answered of 100") << 100 << 40 << QStringList{"c39", "c38"} << 64;
        QTest::newRow("small deck") << 3 << 1 << QStringList{"c0", "c1", "c2"} << 3;
    }

    void dueSoon() {
        QFETCH(int, cards);
        QFETCH(int, answered);
        QFETCH(QStringList, first);
        QFETCH(int, count);
        QStringList deck;
        for (int i = 0; i < cards; ++i)
            deck.append(QStringLiteral("c%1").arg(i));
        useDeck(deck);
        QJsonObject due;
        for (int i = 0; i < answered; ++i)
            due.insert(deck[i],
                       tovira::dueTimeText(local("2026-03-01T00:00:00").addSecs(60 * (answered - i))));
        useDue(due);
        const QStringList soon = ids(tovira::dueSoon("pt"));
        QCOMPARE(soon.size(), count);
        QCOMPARE(soon.mid(0, first.size()), first);
        // Every answered card comes before every never-answered one, which keep deck order.
        const QStringList fresh = soon.mid(qMin<qsizetype>(answered, soon.size()));
        QCOMPARE(fresh, deck.mid(answered, fresh.size()));
    }
};

QTEST_GUILESS_MAIN(TestReviewSchedule)
#include "tst_review_schedule.moc"
