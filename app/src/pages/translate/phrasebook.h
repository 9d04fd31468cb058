#pragma once

#include "data/store/deck_card.h"

#include <QDateTime>
#include <QList>

// The daily phrasebook: a handful of the deck's everyday phrases, the same all day and new the next.
namespace tovira::phrasebook {

// Cards shown at most.
constexpr int kShown = 6;

// Whole days from 1 January 2026 at midnight, local time, to `now`; the part of a day dropped.
[[nodiscard]] qint64 dayNumber(const QDateTime& now);
// The deck's cards tagged "frase", shuffled with the day number as the seed, the first kShown.
[[nodiscard]] QList<DeckCard> choose(const QList<DeckCard>& deck, qint64 day);

} // namespace tovira::phrasebook
