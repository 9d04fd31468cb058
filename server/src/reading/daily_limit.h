#pragma once

#include "core/clock.h"
#include "storage/database.h"

#include <string>

// How many texts each caller may have analysed today (UTC days). The counts are kept in the
// database, so a restart of the server does not hand out a fresh day's allowance.
class DailyLimit {
public:
    DailyLimit(Database& db, int perDay)
        : m_db(db)
        , m_perDay(perDay) {}

    // Counts one use by `caller` at `now`; false, counting nothing, once the day's uses are spent.
    [[nodiscard]] bool take(const std::string& caller, Seconds now);
    [[nodiscard]] int perDay() const { return m_perDay; }

private:
    Database& m_db;
    int m_perDay;
};
