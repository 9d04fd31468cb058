/*
 * Keeps per-caller daily use counts in read_uses, updated in one batched write, and refuses a use
 * once the day's count reaches the limit.
 */
#include "reading/daily_limit.h"

#include <SQLiteCpp/Statement.h>

bool DailyLimit::take(const std::string& caller, Seconds now) {
    const int64_t day = now / kDay;
    bool taken = false;
    m_db.writeBatched([&](SQLite::Database& db) {
        // Earlier days' counts are spent; dropping them keeps the table at one day's callers.
        SQLite::Statement forget(db, "DELETE FROM read_uses WHERE day < ?");
        forget.bind(1, day);
        forget.exec();
        SQLite::Statement count(db, "INSERT INTO read_uses (day, caller, used) VALUES (?, ?, 1) "
                                    "ON CONFLICT (day, caller) DO UPDATE SET used = used + 1 WHERE used < ?");
        count.bind(1, day);
        count.bind(2, caller);
        count.bind(3, m_perDay);
        // A new caller's row starts at 1, and a conflict adds 1 only while used < perDay; with
        // perDay 3 the fourth call changes no row, so exec returns 0.
        taken = count.exec() == 1;
    });
    return taken;
}
