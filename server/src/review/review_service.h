#pragma once

#include "content/catalogue.h"
#include "core/clock.h"
#include "review/fsrs.h"
#include "storage/accounts.h"
#include "storage/database.h"

#include <optional>
#include <string>

// Picks the card a learner should see next and moves the schedule when they answer.
class ReviewService {
public:
    struct Next {
        Card card;
        bool isNew = false;
    };
    struct Outcome {
        enum class Kind {
            Recorded,
            Repeated,    // the answer's id was recorded before: nothing changed
            UnknownCard, // the account has no such card
            IdTaken,     // the answer's id names an earlier answer to another card
        };
        Kind kind = Kind::Recorded;
        Seconds due = 0;
        fsrs::MemoryState memory;
    };

    ReviewService(const Catalogue& catalogue, Database& db, const Clock& clock);

    // The earliest due card; else, while today's allowance lasts, the first card never answered
    // (own cards before the content, which follows deck order); else none.
    [[nodiscard]] std::optional<Next> next(AccountId account, const std::string& course);

    // Records the answer and the new schedule in one transaction, which answers arriving
    // together share (one commit for them all). An answer named by
    // `answerId` is recorded once: a repeat (a client re-sending an answer whose reply it never
    // got) gives the first outcome again.
    [[nodiscard]] Outcome answer(AccountId account, const std::string& cardId, int grade,
                                 const std::string& exercise, const std::optional<std::string>& answerId);

private:
    const Catalogue& m_catalogue;
    Database& m_db;
    const Clock& m_clock;
};
