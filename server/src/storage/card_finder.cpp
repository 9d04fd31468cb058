/*
 * Resolves a card id by searching the shared catalogue first, then learners' own cards, which an
 * owner filter may reject.
 */
#include "storage/card_finder.h"

#include "storage/own_cards.h"

std::optional<Card> findCard(SQLite::Database& db, const Catalogue& catalogue, const std::string& id,
                             std::optional<AccountId> owner) {
    if (const Card* card = catalogue.find(id))
        return *card;
    auto own = own_cards::find(db, id);
    if (!own || (owner && own->owner != *owner))
        return std::nullopt;
    return std::move(own->card);
}
