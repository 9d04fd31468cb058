/*
 * Reads and writes the accounts, account_courses and device_tokens tables, running one prepared
 * statement per call on the connection the caller passes. None of these functions opens a
 * transaction, so a caller that needs several writes to land together, such as create with its
 * courses, must wrap them itself. Lookups of unknown accounts return nullopt, false or an empty
 * list rather than throwing.
 */
#include "storage/accounts.h"

#include <SQLiteCpp/Statement.h>

namespace accounts {

AccountId create(SQLite::Database& db, const std::vector<std::string>& courses, Seconds now) {
    SQLite::Statement insert(db, "INSERT INTO accounts (created_at) VALUES (?)");
    insert.bind(1, static_cast<int64_t>(now));
    insert.exec();
    // Read from the same connection straight after the insert; another insert on that connection
    // in between would change it.
    const AccountId id = db.getLastInsertRowid();
    // Courses keep the order given; addCourse drops any repeats.
    for (const auto& course : courses)
        addCourse(db, id, course);
    return id;
}

void addTokenHash(SQLite::Database& db, AccountId account, const std::string& tokenHash, Seconds now) {
    SQLite::Statement insert(
        db, "INSERT INTO device_tokens (token_hash, account_id, created_at) VALUES (?, ?, ?)");
    // The hash is stored as given; turning a token into its hash happens in the caller.
    insert.bind(1, tokenHash);
    insert.bind(2, static_cast<int64_t>(account));
    insert.bind(3, static_cast<int64_t>(now));
    insert.exec();
}

std::optional<AccountId> byTokenHash(SQLite::Database& db, const std::string& tokenHash) {
    SQLite::Statement query(db, "SELECT account_id FROM device_tokens WHERE token_hash = ?");
    query.bind(1, tokenHash);
    if (!query.executeStep())
        return std::nullopt;
    // Only the first matching row is read.
    return query.getColumn(0).getInt64();
}

bool exists(SQLite::Database& db, AccountId account) {
    SQLite::Statement query(db, "SELECT 1 FROM accounts WHERE id = ?");
    query.bind(1, static_cast<int64_t>(account));
    return query.executeStep();
}

std::vector<std::string> courses(SQLite::Database& db, AccountId account) {
    SQLite::Statement query(db, "SELECT course FROM account_courses WHERE account_id = ? ORDER BY position");
    query.bind(1, static_cast<int64_t>(account));
    std::vector<std::string> out;
    while (query.executeStep())
        out.push_back(query.getColumn(0).getString());
    return out;
}

void addCourse(SQLite::Database& db, AccountId account, const std::string& course) {
    // The new position is one past the account's highest, or 0 for its first course: with
    // positions 0 and 1 present, the new course gets 2. OR IGNORE skips the row when a constraint
    // rejects it, which is how a course already present stays unchanged. ?1 is bound once and used
    // twice.
    SQLite::Statement insert(db, "INSERT OR IGNORE INTO account_courses (account_id, course, position) "
                                 "SELECT ?1, ?2, COALESCE(MAX(position) + 1, 0) FROM account_courses "
                                 "WHERE account_id = ?1");
    insert.bind(1, static_cast<int64_t>(account));
    insert.bind(2, course);
    insert.exec();
}

std::vector<Summary> list(SQLite::Database& db) {
    // The answer count comes from a correlated subquery, so an account with no reviews shows 0.
    SQLite::Statement query(db, "SELECT a.id, a.created_at, "
                                "(SELECT COUNT(*) FROM reviews r WHERE r.account_id = a.id) "
                                "FROM accounts a ORDER BY a.id");
    std::vector<Summary> out;
    while (query.executeStep()) {
        Summary summary;
        summary.id = query.getColumn(0).getInt64();
        summary.createdAt = query.getColumn(1).getInt64();
        summary.answers = query.getColumn(2).getInt64();
        out.push_back(std::move(summary));
    }
    // Courses are read only after the first query has been stepped to the end, one extra query per
    // account.
    for (auto& summary : out)
        summary.courses = courses(db, summary.id);
    return out;
}

} // namespace accounts
