/*
 * Reads and writes each account's per-card schedule in card_states, and appends every answer to
 * the reviews log, through statements on a connection the caller supplies. get and put round-trip
 * a State keyed by account and card. logReview records an answer together with the state it
 * produced, and loggedAnswer reads that record back by the client's answer id. dueCards,
 * startedCards and startedSince each query one course of one account.
 */
#include "storage/card_states.h"

#include <SQLiteCpp/Statement.h>

namespace card_states {

std::optional<State> get(SQLite::Database& db, AccountId account, const std::string& cardId) {
    // The getColumn positions below follow this SELECT list, so reordering one without the other
    // reads the wrong field.
    SQLite::Statement query(db, "SELECT stability, difficulty, reps, lapses, last_grade, first_review, "
                                "last_review, due FROM card_states WHERE account_id = ? AND card_id = ?");
    query.bind(1, static_cast<int64_t>(account));
    query.bind(2, cardId);
    // No row for this account and card gives nullopt rather than a default State.
    if (!query.executeStep())
        return std::nullopt;
    State state;
    state.memory = {query.getColumn(0).getDouble(), query.getColumn(1).getDouble()};
    state.reps = query.getColumn(2).getInt();
    state.lapses = query.getColumn(3).getInt();
    state.lastGrade = query.getColumn(4).getInt();
    state.firstReview = query.getColumn(5).getInt64();
    state.lastReview = query.getColumn(6).getInt64();
    state.due = query.getColumn(7).getInt64();
    return state;
}

void put(SQLite::Database& db, AccountId account, const std::string& cardId, const std::string& course,
         const State& state) {
    // When the account and card already have a row, the update leaves course and first_review as
    // first stored, so first_review keeps the time of the earliest answer while every other field
    // takes the new value.
    SQLite::Statement upsert(
        db, "INSERT INTO card_states (account_id, card_id, course, stability, difficulty, reps, lapses, "
            "last_grade, first_review, last_review, due) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT (account_id, card_id) DO UPDATE SET stability = excluded.stability, "
            "difficulty = excluded.difficulty, reps = excluded.reps, lapses = excluded.lapses, "
            "last_grade = excluded.last_grade, last_review = excluded.last_review, due = excluded.due");
    upsert.bind(1, static_cast<int64_t>(account));
    upsert.bind(2, cardId);
    upsert.bind(3, course);
    upsert.bind(4, state.memory.stability);
    upsert.bind(5, state.memory.difficulty);
    upsert.bind(6, state.reps);
    upsert.bind(7, state.lapses);
    upsert.bind(8, state.lastGrade);
    upsert.bind(9, static_cast<int64_t>(state.firstReview));
    upsert.bind(10, static_cast<int64_t>(state.lastReview));
    upsert.bind(11, static_cast<int64_t>(state.due));
    upsert.exec();
}

void logReview(SQLite::Database& db, AccountId account, const Review& review, const State& after) {
    SQLite::Statement insert(
        db, "INSERT INTO reviews (account_id, card_id, course, grade, exercise, reviewed_at, "
            "elapsed_days, stability, difficulty, due, answer_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, static_cast<int64_t>(account));
    insert.bind(2, review.cardId);
    insert.bind(3, review.course);
    insert.bind(4, review.grade);
    insert.bind(5, review.exercise);
    insert.bind(6, static_cast<int64_t>(review.at));
    // elapsed_days is nullable: an absent value binds SQL NULL, as for a card's first answer.
    if (review.elapsedDays)
        insert.bind(7, *review.elapsedDays);
    else
        insert.bind(7);
    insert.bind(8, after.memory.stability);
    insert.bind(9, after.memory.difficulty);
    insert.bind(10, static_cast<int64_t>(after.due));
    // Without an answer id the column is NULL, which the partial unique index on account_id and
    // answer_id ignores, so unnamed answers never collide; a repeated name makes exec throw.
    if (review.answerId)
        insert.bind(11, *review.answerId);
    else
        insert.bind(11);
    insert.exec();
}

std::optional<LoggedAnswer> loggedAnswer(SQLite::Database& db, AccountId account,
                                         const std::string& answerId) {
    // The unique index on account_id and answer_id allows at most one matching row, so the first
    // step is the whole answer.
    SQLite::Statement query(db, "SELECT card_id, stability, difficulty, due FROM reviews "
                                "WHERE account_id = ? AND answer_id = ?");
    query.bind(1, static_cast<int64_t>(account));
    query.bind(2, answerId);
    if (!query.executeStep())
        return std::nullopt;
    return LoggedAnswer{query.getColumn(0).getString(),
                        {query.getColumn(1).getDouble(), query.getColumn(2).getDouble()},
                        query.getColumn(3).getInt64()};
}

std::vector<std::string> dueCards(SQLite::Database& db, AccountId account, const std::string& course,
                                  Seconds now) {
    // Ties on due are broken by card_id, so the order is stable: due 50 for c and due 100 for both
    // b and a gives c, a, b.
    SQLite::Statement query(
        db, "SELECT card_id FROM card_states WHERE account_id = ? AND course = ? AND due <= ? "
            "ORDER BY due, card_id");
    query.bind(1, static_cast<int64_t>(account));
    query.bind(2, course);
    query.bind(3, static_cast<int64_t>(now));
    std::vector<std::string> out;
    // Every row whose due is at or before now is collected; an empty vector means nothing is due.
    while (query.executeStep())
        out.push_back(query.getColumn(0).getString());
    return out;
}

std::vector<std::string> startedCards(SQLite::Database& db, AccountId account, const std::string& course) {
    // There is no ORDER BY, so the ids come in whatever order SQLite returns them.
    SQLite::Statement query(db, "SELECT card_id FROM card_states WHERE account_id = ? AND course = ?");
    query.bind(1, static_cast<int64_t>(account));
    query.bind(2, course);
    std::vector<std::string> out;
    while (query.executeStep())
        out.push_back(query.getColumn(0).getString());
    return out;
}

int startedSince(SQLite::Database& db, AccountId account, const std::string& course, Seconds since) {
    SQLite::Statement query(
        db, "SELECT COUNT(*) FROM card_states WHERE account_id = ? AND course = ? AND first_review >= ?");
    query.bind(1, static_cast<int64_t>(account));
    query.bind(2, course);
    query.bind(3, static_cast<int64_t>(since));
    // COUNT(*) always yields one row, so the step's result needs no check; no match gives 0.
    query.executeStep();
    return query.getColumn(0).getInt();
}

} // namespace card_states
