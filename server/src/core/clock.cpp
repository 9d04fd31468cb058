/*
 * Reads the current time, or a pinned one, and converts between epoch seconds, the server's local
 * calendar and UTC text. The local helpers go through localtime_r and mktime, so their results
 * follow the process time zone. The UTC ones use gmtime_r and timegm.
 */
#include "core/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

// A pinned instant comes back unchanged on every call, so time does not advance in a pinned run.
Seconds Clock::now() const {
    if (m_pinned)
        return *m_pinned;
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Returns midnight of t's local day: the clock fields are cleared and mktime rebuilds the instant.
Seconds startOfLocalDay(Seconds t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm local{};
    localtime_r(&tt, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // -1 lets mktime decide whether daylight saving applies at midnight, which may differ from t
    // itself.
    local.tm_isdst = -1;
    return static_cast<Seconds>(std::mktime(&local));
}

Seconds addLocalDays(Seconds dayStart, int days) {
    // Through the calendar, not by 86400 s, so a daylight-saving change keeps days aligned.
    std::time_t tt = static_cast<std::time_t>(dayStart);
    std::tm local{};
    localtime_r(&tt, &local);
    // mktime normalises the overflowing day: 31 January plus 1 becomes 1 February, and a negative
    // count goes backwards.
    local.tm_mday += days;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return static_cast<Seconds>(std::mktime(&local));
}

std::string localDate(Seconds t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm local{};
    localtime_r(&tt, &local);
    // "2025-03-17" needs ten characters plus the terminator, well inside 16.
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
    return buf;
}

std::string isoUtc(Seconds t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm utc{};
    gmtime_r(&tt, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

std::optional<Seconds> parseInstant(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char z = 0;
    int consumed = 0;
    // A text counts as a date only when it ends in Z with nothing after it; %n checks that the
    // whole text was consumed.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &y, &mo, &d, &h, &mi, &s, &z, &consumed) ==
            7 &&
        z == 'Z' && static_cast<size_t>(consumed) == text.size()) {
        std::tm utc{};
        utc.tm_year = y - 1900;
        utc.tm_mon = mo - 1;
        utc.tm_mday = d;
        utc.tm_hour = h;
        utc.tm_min = mi;
        utc.tm_sec = s;
        return static_cast<Seconds>(timegm(&utc));
    }
    // Otherwise only 1 to 12 digits are accepted, so stoll cannot overflow. "1742200000" becomes
    // that many seconds, while "-5", "1e9" or a 13-digit text give none.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 12)
        return std::nullopt;
    return std::stoll(text);
}
