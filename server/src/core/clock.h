#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Seconds since the Unix epoch. The server reasons in whole seconds: answers are rare enough
// that two within one second need no order between them.
using Seconds = std::int64_t;

constexpr Seconds kMinute = 60;
constexpr Seconds kDay = 24 * 60 * 60;

// The server's notion of "now": the system clock, or a fixed instant given on the command line
// so that tests can replay a review history across days.
class Clock {
public:
    explicit Clock(std::optional<Seconds> pinned = std::nullopt)
        : m_pinned(pinned) {}
    [[nodiscard]] Seconds now() const;

private:
    std::optional<Seconds> m_pinned;
};

// Local-calendar helpers (the server's time zone, TZ).
[[nodiscard]] Seconds startOfLocalDay(Seconds t);
[[nodiscard]] Seconds addLocalDays(Seconds dayStart, int days);
[[nodiscard]] std::string localDate(Seconds t);

// 2025-03-17T10:00:00Z
[[nodiscard]] std::string isoUtc(Seconds t);
// Accepts 2025-03-17T10:00:00Z or a plain number of seconds.
[[nodiscard]] std::optional<Seconds> parseInstant(const std::string& text);
