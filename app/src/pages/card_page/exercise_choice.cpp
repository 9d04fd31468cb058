/*
 * Chooses how a card is asked and which quiz options go with it. Every random choice comes from
 * the caller's generator, so a fixed seed repeats the same choices.
 */
#include "exercise_choice.h"

#include <algorithm>

namespace tovira::cards {

namespace {
constexpr qsizetype kClosest = 8;
constexpr qsizetype kDistractors = 3;
} // namespace

QString exerciseCode(Kind kind) {
    switch (kind) {
    case Kind::Recall:
        return QStringLiteral("app_trans_term");
    case Kind::Listen:
        return QStringLiteral("app_listen");
    case Kind::Recognise:
        break;
    }
    return QStringLiteral("app_term_trans");
}

Kind pickKind(const DeckCard& card, bool isNew, QRandomGenerator& random) {
    if (isNew)
        return Kind::Recognise;
    const int choices = card.audioUrl() ? 3 : 2;
    // With audio, bounded(3) gives 0, 1 or 2, which is Recognise, Recall or Listen in enum order;
    // without audio it gives only 0 or 1, never Listen.
    return static_cast<Kind>(random.bounded(choices));
}

int score(const DeckCard& candidate, const DeckCard& card) {
    return (candidate.unit == card.unit ? 2 : 0) + (candidate.pos == card.pos ? 1 : 0);
}

QList<DeckCard> buildOptions(const DeckCard& card, QList<DeckCard> pool, QRandomGenerator& random) {
    // Removing the card and anything sharing its translation keeps two options from meaning the
    // same thing.
    pool.removeIf([&](const DeckCard& other) { return other.id == card.id || other.trans == card.trans; });
    if (pool.size() < kDistractors)
        return {card};
    // Shuffling before the stable sort puts equal scores in random order. The 8 closest are then
    // shuffled again, so the 3 distractors come at random from among them.
    std::shuffle(pool.begin(), pool.end(), random);
    std::stable_sort(pool.begin(), pool.end(),
                     [&](const DeckCard& a, const DeckCard& b) { return score(a, card) > score(b, card); });
    pool.resize(std::min(pool.size(), kClosest));
    std::shuffle(pool.begin(), pool.end(), random);
    QList<DeckCard> options{card};
    options.append(pool.mid(0, kDistractors));
    std::shuffle(options.begin(), options.end(), random);
    return options;
}

} // namespace tovira::cards
