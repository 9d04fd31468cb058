/*
 * Checks the multiple-choice exercise helpers. buildOptions picks the asked card plus distractors
 * from a deck, and pickKind chooses the exercise kind. exerciseCode maps a kind to its code
 * string, and score rates how close a card is to the asked one. Each randomised check runs over
 * many fixed QRandomGenerator seeds, so a failure repeats on the same seed, and option lists are
 * compared as card ids. Taken together, the expectations describe the choice: four options or the
 * asked card alone, no distractor sharing the asked meaning, distractors drawn from the highest
 * scores, and the right answer found in every position.
 */
#include "pages/card_page/exercise_choice.h"

#include <QJsonObject>
#include <QTest>

using namespace tovira;
using namespace tovira::cards;

namespace {

// Builds a card through DeckCard::fromJson and dereferences the result, so the object must always
// be one fromJson accepts. unit, pos and audio are left out of the object when empty, which makes
// them absent rather than empty strings; the last score check depends on that. The term is derived
// from the id ("t-a" for "a"), so no two cards share a term.
DeckCard card(const QString& id, const QString& trans, const QString& unit = {}, const QString& pos = {},
              const QString& audio = {}) {
    QJsonObject o{{"id", id}, {"trans", trans}, {"term", "t-" + id}};
    if (!unit.isEmpty())
        o.insert("unit", unit);
    if (!pos.isEmpty())
        o.insert("pos", pos);
    if (!audio.isEmpty())
        o.insert("audio", audio);
    return *DeckCard::fromJson(o);
}

// Reduces options to their ids, keeping order, so whole option lists compare against a
// QStringList.
QStringList ids(const QList<DeckCard>& cards) {
    QStringList out;
    for (const DeckCard& c : cards)
        out.append(c.id);
    return out;
}

} // namespace

class TestExerciseChoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With only two cards of another meaning there are too few distractors, so the options shrink
    // to the asked card alone. The second case adds a fourth card, but its meaning is the asked
    // one, so the outcome must not change.
    void tooFewOtherMeaningsMeansFlip() {
        QRandomGenerator random(1);
        const DeckCard asked = card("a", "house");
        QCOMPARE(ids(buildOptions(asked, {asked, card("b", "dog"), card("c", "cat")}, random)),
                 QStringList{"a"});
        // Cards sharing the meaning do not count as other meanings.
        QCOMPARE(
            ids(buildOptions(asked, {asked, card("b", "dog"), card("c", "cat"), card("d", "house")}, random)),
            QStringList{"a"});
    }

    // Three cards share the meaning "house" and six differ. Over 200 seeds, every list has four
    // entries and exactly one is the asked card. Every other entry has a different trans, so s1 to
    // s3 never appear.
    void optionsNeverShareTheMeaning() {
        const DeckCard asked = card("a", "house");
        QList<DeckCard> deck{asked, card("s1", "house"), card("s2", "house"), card("s3", "house")};
        for (int i = 0; i < 6; ++i)
            deck.append(card(QStringLiteral("o%1").arg(i), QStringLiteral("other %1").arg(i)));
        for (quint32 seed = 0; seed < 200; ++seed) {
            QRandomGenerator random(seed);
            const QList<DeckCard> options = buildOptions(asked, deck, random);
            QCOMPARE(options.size(), 4);
            QCOMPARE(ids(options).count("a"), 1);
            for (const DeckCard& option : options)
                QVERIFY(option.id == "a" || option.trans != "house");
        }
    }

    // The decks score against the asked card as follows: ten far cards (other unit and part of
    // speech, score 0), closeish cards matching the unit only (2), and close cards matching both
    // (3). With eight or twelve close cards, every distractor must be a close card. With five,
    // unit cards may also appear.
    void distractorsComeFromTheClosestCards_data() {
        QTest::addColumn<int>("close");           // same unit and part of speech
        QTest::addColumn<int>("closeish");        // same unit only
        QTest::addColumn<QStringList>("allowed"); // prefixes a distractor may have
        QTest::newRow("eight close cards") << 8 << 5 << QStringList{"close"};
        QTest::newRow("twelve close cards") << 12 << 5 << QStringList{"close"};
        QTest::newRow("five close, then same unit") << 5 << 5 << QStringList{"close", "unit"};
    }

    void distractorsComeFromTheClosestCards() {
        QFETCH(int, close);
        QFETCH(int, closeish);
        QFETCH(QStringList, allowed);
        // The asked card is a verb in unit "verbos"; the score values above are worked from this
        // card.
        const DeckCard asked = card("asked", "to speak", "verbos", "verb");
        QList<DeckCard> deck{asked};
        for (int i = 0; i < 10; ++i)
            deck.append(
                card(QStringLiteral("far%1").arg(i), QStringLiteral("far %1").arg(i), "comida", "noun"));
        for (int i = 0; i < closeish; ++i)
            deck.append(
                card(QStringLiteral("unit%1").arg(i), QStringLiteral("unit %1").arg(i), "verbos", "noun"));
        for (int i = 0; i < close; ++i)
            deck.append(
                card(QStringLiteral("close%1").arg(i), QStringLiteral("close %1").arg(i), "verbos", "verb"));
        // Collects distinct distractor ids over 300 seeds. The asked card is skipped because it is
        // in every list.
        QSet<QString> seen;
        for (quint32 seed = 0; seed < 300; ++seed) {
            QRandomGenerator random(seed);
            for (const DeckCard& option : buildOptions(asked, deck, random)) {
                if (option.id == "asked")
                    continue;
                QVERIFY2(std::any_of(allowed.cbegin(), allowed.cend(),
                                     [&](const QString& p) { return option.id.startsWith(p); }),
                         qPrintable(option.id));
                seen.insert(option.id);
            }
        }
        // Not always the same ones: every one of the closest cards turns up.
        QVERIFY(seen.size() >= std::min(close, 8));
    }

    // Six cards of distinct meaning always give four options. Over 100 seeds, the asked card must
    // land at each index from 0 to 3, so its place is randomised rather than fixed.
    void theRightAnswerMoves() {
        const DeckCard asked = card("a", "house");
        QList<DeckCard> deck{asked};
        for (int i = 0; i < 6; ++i)
            deck.append(card(QStringLiteral("o%1").arg(i), QStringLiteral("other %1").arg(i)));
        QSet<int> places;
        for (quint32 seed = 0; seed < 100; ++seed) {
            QRandomGenerator random(seed);
            places.insert(int(ids(buildOptions(asked, deck, random)).indexOf("a")));
        }
        QCOMPARE(places, QSet<int>({0, 1, 2, 3}));
    }

    // With true as the second argument, a card with audio always gets Recognise. A card without
    // audio never gets Listen. With false, a card with audio must reach all three kinds across the
    // seeds.
    void kinds() {
        const DeckCard withAudio = card("a", "x", {}, {}, "a.wav");
        const DeckCard silent = card("b", "y");
        QSet<Kind> seenWithAudio;
        for (quint32 seed = 0; seed < 100; ++seed) {
            QRandomGenerator random(seed);
            QCOMPARE(pickKind(withAudio, true, random), Kind::Recognise);
            QVERIFY(pickKind(silent, false, random) != Kind::Listen);
            seenWithAudio.insert(pickKind(withAudio, false, random));
        }
        QCOMPARE(seenWithAudio, QSet<Kind>({Kind::Recognise, Kind::Recall, Kind::Listen}));
    }

    void exerciseCodes() {
        QCOMPARE(exerciseCode(Kind::Recognise), "app_term_trans");
        QCOMPARE(exerciseCode(Kind::Recall), "app_trans_term");
        QCOMPARE(exerciseCode(Kind::Listen), "app_listen");
    }

    // The expected values fit 2 for a matching unit plus 1 for a matching part of speech: both
    // gives 3, unit only 2, part of speech only 1, neither 0.
    void scores() {
        const DeckCard asked = card("a", "x", "verbos", "verb");
        QCOMPARE(score(card("b", "y", "verbos", "verb"), asked), 3);
        QCOMPARE(score(card("b", "y", "verbos", "noun"), asked), 2);
        QCOMPARE(score(card("b", "y", "casa", "verb"), asked), 1);
        QCOMPARE(score(card("b", "y"), asked), 0);
        QCOMPARE(score(card("b", "y"), card("c", "z")), 3); // two absent values are equal
    }
};

// Provides main with a QCoreApplication only, since no slot needs widgets.
QTEST_GUILESS_MAIN(TestExerciseChoice)
#include "tst_exercise_choice.moc"
