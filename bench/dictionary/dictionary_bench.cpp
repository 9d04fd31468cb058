// Times the dictionary page's work for one keystroke on a synthetic deck of 10,000 cards: the
// ranking alone, and the whole page update (ranking, list model, empty state). Queries are typed
// one letter at a time; each keystroke is timed on its own. Goal: at most 5 ms per keystroke.
#include "data/store/deck_cache.h"
#include "data/store/settings.h"
#include "pages/dictionary/deck_ranking.h"
#include "pages/dictionary/dictionary_page.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tovira;

namespace {

// The deck size. The ranking loop below also treats more rows than this as a failure.
constexpr int kCards = 10'000;

// Joins parts random syllables; with parts 2, "lu" and "gar" give "lugar".
QString word(QRandomGenerator& random, const QStringList& syllables, int parts) {
    QString out;
    for (int i = 0; i < parts; ++i)
        out += syllables.at(random.bounded(syllables.size()));
    return out;
}

QList<DeckCard> syntheticDeck() {
    // A fixed seed gives the same deck on every run, so timings can be compared across runs.
    QRandomGenerator random(20261215);
    const QStringList pt{"ca",  "sa", "ção", "pão", "lu", "gar", "me", "ni",
                         "nho", "te", "ra",  "ma",  "do", "bo",  "lá"};
    const QStringList en{"ho",  "use", "wa", "ter", "bri", "ght", "st",
                         "one", "ing", "ed", "mo",  "re",  "la",  "ke"};
    const QStringList units{"basics", "frases", "casa", "comida", "tempo", "cidade", "verbos", "mine"};
    QList<DeckCard> deck;
    deck.reserve(kCards);
    for (int i = 0; i < kCards; ++i) {
        DeckCard card;
        card.id = QStringLiteral("pt-%1").arg(i);
        // Terms have 2 to 4 syllables, since bounded(3) yields 0 to 2.
        card.term = word(random, pt, 2 + random.bounded(3));
        // About one card in five becomes a phrase such as "o cama lugar", so multi-word queries
        // like "o ca" find matches.
        if (random.bounded(5) == 0)
            card.term = QStringLiteral("o ") + card.term + u' ' + word(random, pt, 2);
        card.trans = word(random, en, 2 + random.bounded(2)) + QStringLiteral(", ") + word(random, en, 2);
        // About a third of the cards get a Russian translation.
        if (random.bounded(3) == 0)
            card.transRu = QStringLiteral("слово %1").arg(i);
        card.unit = units.at(random.bounded(units.size()));
        // Two tags drawn from 40 values, possibly the same one twice.
        card.tags = {QStringLiteral("tag%1").arg(random.bounded(40)),
                     QStringLiteral("tag%1").arg(random.bounded(40))};
        card.freq = random.bounded(5000);
        deck.append(card);
    }
    return deck;
}

struct Figures {
    double median;
    double p95;
    double worst;
};

// Sorts its own copy. With 220 samples, the median is element 110 and p95 is element 209 of the
// sorted list.
Figures figures(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back()};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Test mode points the standard folders elsewhere, so saveDeck below does not touch the user's
    // real data.
    QStandardPaths::setTestModeEnabled(true);
    const QStringList queries{"casa", "pão",   "house", "water", "o ca",
                              "tag1", "lugar", "ção",   "brigh", "menino"};

    const Deck deck = std::make_shared<QList<DeckCard>>(syntheticDeck());
    QElapsedTimer timer;
    timer.start();
    // The index is built once and timed separately, as a one-off cost that every keystroke then
    // reuses.
    const dictionary::DeckIndex index(deck);
    const double indexMs = double(timer.nsecsElapsed()) / 1e6;

    std::vector<double> ranking;
    for (int round = 0; round < 5; ++round)
        for (const QString& query : queries)
            for (qsizetype n = 1; n <= query.size(); ++n) {
                timer.restart();
                const std::vector<qsizetype> rows = dictionary::cardsInView(index, {}, query.left(n));
                ranking.push_back(double(timer.nsecsElapsed()) / 1e6);
                // More rows than cards means a broken ranking, and the run exits with status 1.
                if (rows.size() > std::size_t(kCards))
                    return 1;
            }

    saveDeck(QStringLiteral("pt"), deck);
    DictionaryPage page;
    std::vector<double> keystrokes;
    for (int round = 0; round < 5; ++round)
        for (const QString& query : queries)
            for (qsizetype n = 1; n <= query.size(); ++n) {
                timer.restart();
                // Times the whole page update for each prefix, not just the ranking.
                page.setQuery(query.left(n));
                keystrokes.push_back(double(timer.nsecsElapsed()) / 1e6);
            }

    const Figures rank = figures(ranking);
    const Figures key = figures(keystrokes);
    std::printf("deck of %d cards, folded once in %.1f ms\n", kCards, indexMs);
    std::printf("%zu keystrokes   median    p95   worst (ms)\n", ranking.size());
    std::printf("ranking only     %6.2f %6.2f %7.2f\n", rank.median, rank.p95, rank.worst);
    std::printf("page update      %6.2f %6.2f %7.2f\n", key.median, key.p95, key.worst);
    // The goal is judged on the page update's p95, not on its median or its worst time.
    std::printf("goal: <= 5 ms per keystroke: %s\n", key.p95 <= 5.0 ? "met (p95)" : "not met (p95)");
    return 0;
}
