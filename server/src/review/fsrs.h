#pragma once

#include <array>

// FSRS-5, the free spaced-repetition scheduler's memory model, written from its published
// formulas with the published default weights. Pure functions; times are in days.
namespace fsrs {

struct MemoryState {
    double stability = 0;  // days until recall probability falls to 90%
    double difficulty = 0; // 1 (easy) to 10 (hard)
};

inline constexpr std::array<double, 19> kDefaultWeights = {
    0.40255, 1.18385, 3.173, 15.69105, 7.1949, 0.5345, 1.4604, 0.0046,  1.54575, 0.1192,
    1.01925, 1.9395,  0.11,  0.29605,  2.2698, 0.2315, 2.9898, 0.51655, 0.6621};
inline constexpr double kTargetRetention = 0.9;

// Probability of recall after `elapsedDays` at the given stability.
[[nodiscard]] double retrievability(double elapsedDays, double stability);

// State after the first answer of a card (grade 1 again, 2 hard, 3 good, 4 easy).
[[nodiscard]] MemoryState initial(int grade);

// State after a later answer, `elapsedDays` whole days after the previous one (0: same day).
[[nodiscard]] MemoryState next(const MemoryState& state, int elapsedDays, int grade);

// Days until recall probability falls to `retention` (equal to the stability at 0.9).
[[nodiscard]] double intervalDays(double stability, double retention = kTargetRetention);

} // namespace fsrs
