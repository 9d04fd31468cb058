#include "reading/daily_limit.h"

bool DailyLimit::take(const std::string& caller, Seconds now) {
    const long long day = now / kDay;
    const std::lock_guard lock(m_mutex);
    if (day != m_day) {
        m_day = day;
        m_used.clear();
    }
    int& used = m_used[caller];
    if (used >= m_perDay)
        return false;
    ++used;
    return true;
}
