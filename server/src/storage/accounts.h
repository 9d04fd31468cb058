#pragma once

#include "core/clock.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using AccountId = std::int64_t;

// Accounts, the courses each studies, and the hashes of their device tokens (a token itself is
// never stored).
namespace accounts {

struct Summary {
    AccountId id = 0;
    Seconds createdAt = 0;
    std::vector<std::string> courses;
    long long answers = 0;
};

AccountId create(SQLite::Database& db, const std::vector<std::string>& courses, Seconds now);
void addTokenHash(SQLite::Database& db, AccountId account, const std::string& tokenHash, Seconds now);
[[nodiscard]] std::optional<AccountId> byTokenHash(SQLite::Database& db, const std::string& tokenHash);
[[nodiscard]] bool exists(SQLite::Database& db, AccountId account);
[[nodiscard]] std::vector<std::string> courses(SQLite::Database& db, AccountId account);
// Adds the course after the account's others; no change when it is there already.
void addCourse(SQLite::Database& db, AccountId account, const std::string& course);
[[nodiscard]] std::vector<Summary> list(SQLite::Database& db);

} // namespace accounts
