#pragma once

#include "content/catalogue.h"
#include "core/clock.h"
#include "storage/accounts.h"

#include <SQLiteCpp/Database.h>

#include <string>
#include <vector>

// What the statistics need of one account, read together: its courses, its own cards, and the
// schedule of every card it has started that still exists.
struct AccountSnapshot {
    struct Progress {
        const Card* card = nullptr;
        double stability = 0;
        int lapses = 0;
        Seconds due = 0;
        Seconds lastReview = 0;
    };

    AccountSnapshot(SQLite::Database& db, const Catalogue& catalogue, AccountId account);
    AccountSnapshot(const AccountSnapshot&) = delete;
    AccountSnapshot& operator=(const AccountSnapshot&) = delete;

    [[nodiscard]] std::vector<const Card*> ownCardsOf(const std::string& course) const;
    [[nodiscard]] static bool isLearned(const Progress& progress);

    std::vector<std::string> courses;
    std::vector<Card> ownCards;
    std::vector<Progress> progress;
};
