#pragma once

#include "core/clock.h"

#include <map>
#include <mutex>
#include <string>

// How many texts each caller may have analysed today (UTC days): counted in memory, so a
// restart of the server starts the day's counts afresh.
class DailyLimit {
public:
    explicit DailyLimit(int perDay)
        : m_perDay(perDay) {}

    // Counts one use by `caller` at `now`; false, counting nothing, once the day's uses are spent.
    [[nodiscard]] bool take(const std::string& caller, Seconds now);
    [[nodiscard]] int perDay() const { return m_perDay; }

private:
    int m_perDay;
    std::mutex m_mutex;
    long long m_day = -1;
    std::map<std::string, int> m_used;
};
