#include "phrasebook.h"

#include <random>

namespace tovira::phrasebook {

qint64 dayNumber(const QDateTime& now) {
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0));
    constexpr qint64 kDayMs = 86'400'000;
    // Integer division drops the remainder towards zero, days before the start included.
    return start.msecsTo(now) / kDayMs;
}

QList<DeckCard> choose(const QList<DeckCard>& deck, qint64 day) {
    QList<DeckCard> phrases;
    for (const DeckCard& card : deck)
        if (card.tags.contains(QLatin1String("frase")))
            phrases.append(card);
    // Fisher–Yates over mt19937's raw output: the engine's sequence is fixed by the standard, so
    // a day gives the same order on every machine (the standard distributions are not fixed).
    std::mt19937 random(static_cast<std::mt19937::result_type>(day));
    for (qsizetype i = phrases.size() - 1; i > 0; --i)
        phrases.swapItemsAt(i, qsizetype(random() % std::mt19937::result_type(i + 1)));
    return phrases.mid(0, kShown);
}

} // namespace tovira::phrasebook
