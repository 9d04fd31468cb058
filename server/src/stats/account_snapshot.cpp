/*
 * Loads one account's courses, own cards and schedule rows so the statistics need no further card
 * lookups. Own cards of every course code are gathered first. Then each card_states row is matched
 * to a card, catalogue first and own cards second. Rows with no matching card are dropped.
 * Progress entries point into ownCards and the catalogue, so ownCards must not change after
 * construction, and copying is deleted for the same reason.
 */
#include "stats/account_snapshot.h"

#include "core/curriculum.h"
#include "review/policy.h"
#include "storage/own_cards.h"

#include <SQLiteCpp/Statement.h>

#include <unordered_map>

AccountSnapshot::AccountSnapshot(SQLite::Database& db, const Catalogue& catalogue, AccountId account)
    : courses(accounts::courses(db, account)) {
    for (const auto& course : courseCodes()) {
        auto list = own_cards::list(db, account, course);
        std::move(list.begin(), list.end(), std::back_inserter(ownCards));
    }
    // Built only once ownCards is complete, since growing that vector would move the cards these
    // pointers name.
    std::unordered_map<std::string, const Card*> own;
    for (const auto& card : ownCards)
        own.emplace(card.id, &card);

    SQLite::Statement query(db, "SELECT card_id, stability, lapses, due, last_review FROM card_states "
                                "WHERE account_id = ?");
    query.bind(1, static_cast<int64_t>(account));
    while (query.executeStep()) {
        const std::string id = query.getColumn(0).getString();
        // A catalogue card wins over an own card with the same id.
        const Card* card = catalogue.find(id);
        if (!card) {
            const auto it = own.find(id);
            card = it == own.end() ? nullptr : it->second;
        }
        if (!card)
            continue;
        progress.push_back({card, query.getColumn(1).getDouble(), query.getColumn(2).getInt(),
                            query.getColumn(3).getInt64(), query.getColumn(4).getInt64()});
    }
}

std::vector<const Card*> AccountSnapshot::ownCardsOf(const std::string& course) const {
    std::vector<const Card*> out;
    for (const auto& card : ownCards) {
        if (card.course == course)
            out.push_back(&card);
    }
    return out;
}

// Learned means stability at or above the policy threshold, in days.
bool AccountSnapshot::isLearned(const Progress& progress) {
    return progress.stability >= policy::kLearnedStabilityDays;
}
