/*
 * Checks the dictionary page's search helpers. pageFold normalises text, scoreCard grades how a
 * folded query meets a card (lower is better, kNoMatch for none), and cardsInView filters and
 * orders the rows of a DeckIndex. unitChips and tagChips build the chip lists. The helpers card
 * and terms build minimal DeckCard values and map returned row numbers back to terms, so each
 * check reads as a list of terms.
 */
#include "pages/dictionary/deck_ranking.h"

#include <QTest>

using namespace tovira;
using namespace tovira::dictionary;

namespace {

// The term doubles as the id, so checks that name cards can go by either.
DeckCard card(const QString& term, const QString& trans = {}, const QStringList& tags = {}, int freq = 0,
              std::optional<QString> unit = std::nullopt) {
    DeckCard c;
    c.id = term;
    c.term = term;
    c.trans = trans;
    c.tags = tags;
    c.freq = freq;
    c.unit = std::move(unit);
    return c;
}

QStringList terms(const DeckIndex& index, const std::vector<qsizetype>& rows) {
    QStringList out;
    for (const qsizetype row : rows)
        out.append(index.deck()->at(row).term);
    return out;
}

} // namespace

// The dictionary page's folding, scores, ranking and chips.
class TestDictionaryRanking : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Folding lowercases, strips the accents and cedilla shown and drops apostrophe-like marks. It
    // leaves ë, a combining accent and surrounding spaces as they are.
    void folding_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("accents and cedilla") << "Ação À Mão"
                                             << "acao a mao";
        QTest::newRow("apostrophes dropped") << "d'água l’été `x´"
                                             << "dagua lete x";
        QTest::newRow("ñ and ü") << "Niño pingüim"
                                 << "nino pinguim";
        QTest::newRow("ë and a combining accent stay") << "Noël e\u0301"
                                                       << "noël e\u0301";
        QTest::newRow("not trimmed") << " Casa "
                                     << " casa ";
    }
    void folding() {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(pageFold(text), folded);
    }

    // Scores rank the kinds of match: 0 for the whole term or a whole word of it, 1 for a whole
    // word of the gloss and 2 for a term prefix. Then 3 for a word start in the term or gloss, 4
    // for a tag start, and kNoMatch otherwise, as for a query inside a word.
    void scores_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("trans");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<int>("score");
        QTest::newRow("term equals") << "casa"
                                     << "casa"
                                     << "house" << QStringList() << 0;
        QTest::newRow("whole word in term") << "casa"
                                            << "a casa azul"
                                            << "the blue house" << QStringList() << 0;
        QTest::newRow("term starts") << "casa"
                                     << "casamento"
                                     << "wedding" << QStringList() << 2;
        QTest::newRow("whole word in gloss") << "home"
                                             << "lar"
                                             << "house, home" << QStringList() << 1;
        QTest::newRow("word start in gloss") << "hou"
                                             << "lar"
                                             << "house, home" << QStringList() << 3;
        QTest::newRow("word start in term") << "azu"
                                            << "a casa azul"
                                            << "" << QStringList() << 3;
        QTest::newRow("inside a word") << "asa"
                                       << "casa"
                                       << "house" << QStringList() << kNoMatch;
        QTest::newRow("tag start") << "fru"
                                   << "maçã"
                                   << "apple" << QStringList{"Frutas"} << 4;
        // The card side is folded too, so cão and cao both equal the folded query.
        QTest::newRow("query folded: cão") << "ção"
                                           << "cão"
                                           << "dog" << QStringList() << 0;
        QTest::newRow("query folded: cao") << "ção"
                                           << "cao"
                                           << "dog" << QStringList() << 0;
        QTest::newRow("folded word start") << "ção"
                                           << "o cãozinho"
                                           << "puppy" << QStringList() << 3;
        // Punctuation in the query is matched literally, not as a pattern: ( needs a real
        // parenthesis, and . does not stand for any letter.
        QTest::newRow("parenthesis literal") << "(a"
                                             << "casa (a)"
                                             << "" << QStringList() << 0;
        QTest::newRow("parenthesis absent") << "(a"
                                            << "casa"
                                            << "" << QStringList() << kNoMatch;
        QTest::newRow("dot literal") << "c.sa"
                                     << "casa"
                                     << "" << QStringList() << kNoMatch;
        // Since ë is not folded, it splits noël, and the plain query noel finds no word to match.
        QTest::newRow("ë is a boundary, not an e") << "noel"
                                                   << "noël"
                                                   << "" << QStringList() << kNoMatch;
    }
    void scores() {
        QFETCH(QString, query);
        QFETCH(QString, term);
        QFETCH(QString, trans);
        QFETCH(QStringList, tags);
        QFETCH(int, score);
        QCOMPARE(scoreCard(card(term, trans, tags), pageFold(query)), score);
    }

    void rankingByScoreThenFrequency() {
        const DeckIndex index(std::make_shared<QList<DeckCard>>(
            QList<DeckCard>{card("casamento", "wedding", {}, 5), card("casa azul", "blue house", {}, 40),
                            card("casa", "house", {}, 900), card("casaco", "coat", {}, 0),
                            card("gato", "cat", {}, 1), card("a casa", "the house")}));
        // The query is trimmed and folded before scoring. a casa, casa azul and casa share score 0
        // and follow freq upward (0, 40, 900). Then casaco (0) comes before casamento (5) at score
        // 2, and gato drops out.
        QCOMPARE(terms(index, cardsInView(index, {}, "  Casa ")),
                 QStringList({"a casa", "casa azul", "casa", "casaco", "casamento"}));
        // A blank query keeps every card in deck order.
        QCOMPARE(terms(index, cardsInView(index, {}, "  ")).size(), 6);
        QCOMPARE(terms(index, cardsInView(index, {}, "")).first(), "casamento");
    }

    void filters() {
        const DeckIndex index(std::make_shared<QList<DeckCard>>(
            QList<DeckCard>{card("um", "", {"a"}, 0, "casa"), card("dois", "", {"a", "b"}, 0),
                            card("três", "", {"b"}, 0, "casa")}));
        // The first filter field is the unit, where other picks cards with no unit. The second is
        // a tag compared case-sensitively, so B matches nothing. The third names cards by term
        // (also the id here), and the result still follows deck order.
        QCOMPARE(terms(index, cardsInView(index, {QStringLiteral("other"), {}, {}}, {})),
                 QStringList{"dois"});
        QCOMPARE(terms(index, cardsInView(index, {QStringLiteral("casa"), QStringLiteral("b"), {}}, {})),
                 QStringList{"três"});
        QCOMPARE(terms(index, cardsInView(index, {{}, {}, QStringList{"três", "um"}}, {})),
                 QStringList({"um", "três"}));
        QCOMPARE(terms(index, cardsInView(index, {{}, QStringLiteral("B"), {}}, {})), QStringList());
    }

    void unitChipOrder() {
        const QList<DeckCard> deck{
            card("1", {}, {}, 0, "zeta"),   card("2", {}, {}, 0, "casa"),  card("3"),
            card("4", {}, {}, 0, "basics"), card("5", {}, {}, 0, "alpha"), card("6", {}, {}, 0, "casa")};
        // A card without a unit adds the chip other, and a unit used twice appears once. For pt,
        // basics and casa lead and the rest follow alphabetically; for en the whole list is
        // alphabetical.
        QCOMPARE(unitChips(deck, "pt"), QStringList({"basics", "casa", "alpha", "other", "zeta"}));
        QCOMPARE(unitChips(deck, "en"), QStringList({"alpha", "basics", "casa", "other", "zeta"}));
    }

    void tagChipOrderAndLimit() {
        QList<DeckCard> deck;
        // 26 tags used once each, "z" three times, "m" twice (once in another unit).
        for (char c = 'a'; c <= 'z'; ++c)
            deck.append(card(QString(QChar(c)), {}, {QString(QChar(c))}, 0, "casa"));
        deck.append(card("z2", {}, {"z", "z"}, 0, "casa"));
        deck.append(card("z3", {}, {"z"}, 0, "casa"));
        deck.append(card("m2", {}, {"m"}, 0, "tempo"));
        // With no unit given, tags are ordered by how often they are used, with ties alphabetical,
        // and the list is cut at kMaxTags.
        const QStringList all = tagChips(deck, std::nullopt);
        QCOMPARE(all.size(), kMaxTags);
        QCOMPARE(all.mid(0, 4), QStringList({"z", "m", "a", "b"}));
        QVERIFY(!all.contains("y")); // the last of the tags used once fall off
        // Limiting to casa ignores the use of m in tempo, so m falls back among the tags used
        // once.
        const QStringList casa = tagChips(deck, QStringLiteral("casa"));
        QCOMPARE(casa.mid(0, 3), QStringList({"z", "a", "b"}));
        QCOMPARE(tagChips(deck, QStringLiteral("tempo")), QStringList{"m"});
    }
};

QTEST_GUILESS_MAIN(TestDictionaryRanking)
#include "tst_dictionary_ranking.moc"
