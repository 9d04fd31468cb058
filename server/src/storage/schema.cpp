#include "storage/schema.h"

#include <SQLiteCpp/Transaction.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Step i takes a database from version i to version i + 1. Never edit a step once released;
// add the next one.
const std::vector<const char*> kSteps = {
    R"sql(
CREATE TABLE accounts (
    id INTEGER PRIMARY KEY,
    created_at INTEGER NOT NULL
);
CREATE TABLE account_courses (
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    course TEXT NOT NULL,
    position INTEGER NOT NULL,
    PRIMARY KEY (account_id, course)
) WITHOUT ROWID;
CREATE TABLE device_tokens (
    token_hash TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    created_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE own_cards (
    id TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    course TEXT NOT NULL,
    term TEXT NOT NULL,
    trans TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE INDEX own_cards_by_account ON own_cards(account_id, course, created_at);
CREATE TABLE card_states (
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    card_id TEXT NOT NULL,
    course TEXT NOT NULL,
    stability REAL NOT NULL,
    difficulty REAL NOT NULL,
    reps INTEGER NOT NULL,
    lapses INTEGER NOT NULL,
    last_grade INTEGER NOT NULL,
    first_review INTEGER NOT NULL,
    last_review INTEGER NOT NULL,
    due INTEGER NOT NULL,
    PRIMARY KEY (account_id, card_id)
) WITHOUT ROWID;
CREATE INDEX card_states_due ON card_states(account_id, course, due);
CREATE TABLE reviews (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    card_id TEXT NOT NULL,
    course TEXT NOT NULL,
    grade INTEGER NOT NULL,
    exercise TEXT NOT NULL,
    reviewed_at INTEGER NOT NULL,
    elapsed_days INTEGER,
    stability REAL NOT NULL,
    difficulty REAL NOT NULL,
    due INTEGER NOT NULL
);
CREATE INDEX reviews_by_account ON reviews(account_id, reviewed_at);
)sql",
    // A client may name each answer; a repeat of a recorded name is answered from the log.
    R"sql(
ALTER TABLE reviews ADD COLUMN answer_id TEXT;
CREATE UNIQUE INDEX reviews_by_answer_id ON reviews(account_id, answer_id) WHERE answer_id IS NOT NULL;
)sql",
    // Each account's open coach scene. A data folder of an earlier build may have the table already.
    R"sql(
CREATE TABLE IF NOT EXISTS coach_sessions (
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
    course TEXT NOT NULL,
    scenario TEXT NOT NULL,
    level TEXT NOT NULL,
    node TEXT NOT NULL,
    history TEXT NOT NULL,
    corrections TEXT NOT NULL
);
)sql",
    // The reader's uses per account or address and UTC day, so its daily limit outlives a restart.
    R"sql(
CREATE TABLE read_uses (
    day INTEGER NOT NULL,
    caller TEXT NOT NULL,
    used INTEGER NOT NULL,
    PRIMARY KEY (day, caller)
) WITHOUT ROWID;
)sql",
};

} // namespace

int currentSchemaVersion() {
    return static_cast<int>(kSteps.size());
}

void migrate(SQLite::Database& db) {
    SQLite::Transaction tx(db, SQLite::TransactionBehavior::IMMEDIATE);
    const int version = db.execAndGet("PRAGMA user_version").getInt();
    if (version > currentSchemaVersion())
        throw std::runtime_error("database schema version " + std::to_string(version) +
                                 " is newer than this server knows (" +
                                 std::to_string(currentSchemaVersion()) + ")");
    for (int step = version; step < currentSchemaVersion(); ++step)
        db.exec(kSteps[static_cast<size_t>(step)]);
    if (version != currentSchemaVersion())
        db.exec("PRAGMA user_version = " + std::to_string(currentSchemaVersion()));
    tx.commit();
}
