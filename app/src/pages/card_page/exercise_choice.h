#pragma once

#include "data/store/deck_card.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>

namespace tovira::cards {

// How a card is asked.
enum class Kind {
    Recognise, // the term is shown, its meaning asked
    Recall,    // the meaning is shown, the term asked
    Listen,    // only the audio is at hand, the meaning asked
};

// The exercise code sent with an answer given in this kind.
[[nodiscard]] QString exerciseCode(Kind kind);

// A new card is always seen term first; otherwise any kind, listening only with audio.
[[nodiscard]] Kind pickKind(const DeckCard& card, bool isNew, QRandomGenerator& random);

// How close a candidate option is to the asked card: 2 for the same unit, 1 for the same part of
// speech (two absent values are equal).
[[nodiscard]] int score(const DeckCard& candidate, const DeckCard& card);

// The quiz options from the course's deck: the card and three distractors close to it, in random
// order; only the card when the deck has fewer than three other meanings.
[[nodiscard]] QList<DeckCard> buildOptions(const DeckCard& card, QList<DeckCard> pool,
                                           QRandomGenerator& random);

} // namespace tovira::cards
