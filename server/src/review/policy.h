#pragma once

#include "core/clock.h"

// How this server turns the memory model into a study plan.
namespace policy {

// New cards a learner is given per course and local day.
inline constexpr int kNewCardsPerDay = 20;
// A failed card comes back within the session instead of tomorrow.
inline constexpr Seconds kRelearnDelay = 10 * kMinute;
inline constexpr int kMaxIntervalDays = 36500;
// A card counts as learned once it is expected to stay recalled for a week.
inline constexpr double kLearnedStabilityDays = 7.0;

// Any grade but "again" means the learner recalled the card.
inline constexpr bool isRecalled(int grade) {
    return grade >= 2;
}

} // namespace policy
