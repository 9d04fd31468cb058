#pragma once

#include "content/card.h"
#include "core/clock.h"
#include "storage/accounts.h"

#include <SQLiteCpp/Database.h>

#include <optional>
#include <string>
#include <vector>

// Cards learners add to their own account (unit "mine"). Their ids carry a random part, so the
// endpoints that take an id without a token cannot be used to list other people's cards.
namespace own_cards {

struct Owned {
    Card card;
    AccountId owner = 0;
};

// The id of the new card, or of the account's existing card with the same term in that course.
std::string add(SQLite::Database& db, AccountId account, const std::string& course, const std::string& term,
                const std::string& trans, Seconds now);
[[nodiscard]] std::optional<Owned> find(SQLite::Database& db, const std::string& id);
// Oldest first.
[[nodiscard]] std::vector<Card> list(SQLite::Database& db, AccountId account, const std::string& course);

} // namespace own_cards
