#pragma once

#include "content/catalogue.h"
#include "storage/accounts.h"

#include <SQLiteCpp/Database.h>

#include <optional>
#include <string>

// A card by id: from the content, else a learner's own card. With an owner, only that account's
// own cards are found.
[[nodiscard]] std::optional<Card> findCard(SQLite::Database& db, const Catalogue& catalogue,
                                           const std::string& id,
                                           std::optional<AccountId> owner = std::nullopt);
