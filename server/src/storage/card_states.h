#pragma once

#include "core/clock.h"
#include "review/fsrs.h"
#include "storage/accounts.h"

#include <SQLiteCpp/Database.h>

#include <optional>
#include <string>
#include <vector>

// Each account's schedule per card and the log of every answer.
namespace card_states {

struct State {
    fsrs::MemoryState memory;
    int reps = 0;
    int lapses = 0;
    int lastGrade = 0;
    Seconds firstReview = 0;
    Seconds lastReview = 0;
    Seconds due = 0;
};

struct Review {
    std::string cardId;
    std::string course;
    int grade = 0;
    std::string exercise;
    Seconds at = 0;
    std::optional<int> elapsedDays;      // none for a card's first answer
    std::optional<std::string> answerId; // the client's name for this answer, if it gave one
};

// What the log kept of an answer the client named.
struct LoggedAnswer {
    std::string cardId;
    fsrs::MemoryState memory;
    Seconds due = 0;
};

[[nodiscard]] std::optional<State> get(SQLite::Database& db, AccountId account, const std::string& cardId);
void put(SQLite::Database& db, AccountId account, const std::string& cardId, const std::string& course,
         const State& state);
void logReview(SQLite::Database& db, AccountId account, const Review& review, const State& after);
[[nodiscard]] std::optional<LoggedAnswer> loggedAnswer(SQLite::Database& db, AccountId account,
                                                       const std::string& answerId);

// Card ids of the course due at `now`, earliest first.
[[nodiscard]] std::vector<std::string> dueCards(SQLite::Database& db, AccountId account,
                                                const std::string& course, Seconds now);
[[nodiscard]] std::vector<std::string> startedCards(SQLite::Database& db, AccountId account,
                                                    const std::string& course);
[[nodiscard]] int startedSince(SQLite::Database& db, AccountId account, const std::string& course,
                               Seconds since);

} // namespace card_states
