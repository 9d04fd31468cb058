#pragma once

#include "data/counter.h"
#include "deck_card.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace tovira {

// A course's cards in deck order. The list is shared: holders see a card replaced in place.
using Deck = std::shared_ptr<QList<DeckCard>>;

// Each course's deck in memory, in the order the courses first entered it.
class DeckCache {
public:
    [[nodiscard]] Deck get(const QString& course) const;
    void put(const QString& course, Deck deck);
    [[nodiscard]] const std::vector<std::pair<QString, Deck>>& entries() const { return m_decks; }
    // Forgets every deck; for tests that start a fresh run.
    void clear() { m_decks.clear(); }

private:
    std::vector<std::pair<QString, Deck>> m_decks;
};

DeckCache& deckCache();
// Raised whenever a deck changes.
Counter& deckNotifier();

// The course's deck from memory, or from its file the first time.
Deck loadCachedDeck(const QString& course);
// Starts reading the courses' deck files on other threads, so that the first `loadCachedDeck`
// of each finds its cards read (a deck of thousands of cards takes tens of milliseconds, which
// the window's start would otherwise wait for). Call it from the interface thread.
void readDecksAhead(const QStringList& courses);
// Makes the list the course's deck in memory (replacing the earlier list) and in its file.
void saveDeck(const QString& course, Deck cards);
// Refreshes every course's deck from the server; a course that cannot be fetched keeps its cache.
// Answers how many of the settings' courses the server gave.
QCoro::Task<int> syncDecks();
// Stores a fetched entry on the first cached card with that id.
std::optional<DeckCard> attachEntry(const QString& id, const api::Entry& entry);

} // namespace tovira
