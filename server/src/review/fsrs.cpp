/*
 * Applies the memory model's update rules with the default weights: initial() seeds stability and
 * difficulty from the first grade, next() advances them from the elapsed days and the grade, and
 * intervalDays turns stability into a wait, with results clamped to fixed ranges.
 */
#include "review/fsrs.h"

#include <algorithm>
#include <cmath>

namespace fsrs {

namespace {

const auto& w = kDefaultWeights;
constexpr double kDecay = -0.5;
// Chosen so that retrievability is exactly 0.9 when the elapsed time equals the stability.
const double kFactor = std::pow(0.9, 1.0 / kDecay) - 1.0;
constexpr double kMinStability = 0.01;
constexpr double kMaxStability = 36500;

double clampDifficulty(double d) {
    return std::clamp(d, 1.0, 10.0);
}
double clampStability(double s) {
    return std::clamp(s, kMinStability, kMaxStability);
}

double initialDifficulty(int grade) {
    // Grade 3 gives 7.1949 − e^1.069 + 1 ≈ 5.28; grade 1 gives about 7.19, and grade 4 about 3.22.
    return w[4] - std::exp(w[5] * (grade - 1)) + 1.0;
}

double nextDifficulty(double d, int grade) {
    // Before damping, "again" raises difficulty by 2.92, "easy" lowers it by 1.46 and "good"
    // leaves it unchanged; a 0.0046 share then pulls it toward the easy initial value.
    const double delta = -w[6] * (grade - 3);
    const double damped = d + delta * (10.0 - d) / 9.0;                          // smaller steps near the top
    return clampDifficulty(w[7] * initialDifficulty(4) + (1.0 - w[7]) * damped); // drift back to "easy"
}

double recallStability(double s, double d, double r, int grade) {
    const double hardPenalty = grade == 2 ? w[15] : 1.0;
    const double easyBonus = grade == 4 ? w[16] : 1.0;
    return s * (1.0 + std::exp(w[8]) * (11.0 - d) * std::pow(s, -w[9]) * (std::exp((1.0 - r) * w[10]) - 1.0) *
                          hardPenalty * easyBonus);
}

double forgetStability(double s, double d, double r) {
    return w[11] * std::pow(d, -w[12]) * (std::pow(s + 1.0, w[13]) - 1.0) * std::exp((1.0 - r) * w[14]);
}

double shortTermStability(double s, int grade) {
    return s * std::exp(w[17] * (grade - 3 + w[18]));
}

} // namespace

double retrievability(double elapsedDays, double stability) {
    // A negative elapsed time counts as zero, which gives a recall probability of 1.
    return std::pow(1.0 + kFactor * std::max(0.0, elapsedDays) / stability, kDecay);
}

MemoryState initial(int grade) {
    grade = std::clamp(grade, 1, 4);
    // The first grade picks one of the first four weights as stability, so "good" starts at 3.173
    // days.
    return {clampStability(w[static_cast<size_t>(grade - 1)]), clampDifficulty(initialDifficulty(grade))};
}

MemoryState next(const MemoryState& state, int elapsedDays, int grade) {
    grade = std::clamp(grade, 1, 4);
    const double s = state.stability;
    const double d = state.difficulty;
    double stability = 0;
    // Same-day answers scale stability by e^(w17·(grade−3+w18)), about 1.41 for "good"; a later
    // failure takes the smaller of the forgetting and short-term values.
    if (elapsedDays < 1) {
        stability = shortTermStability(s, grade);
    } else {
        const double r = retrievability(elapsedDays, s);
        stability = grade == 1 ? std::min(forgetStability(s, d, r), shortTermStability(s, 1))
                               : recallStability(s, d, r, grade);
    }
    return {clampStability(stability), nextDifficulty(d, grade)};
}

double intervalDays(double stability, double retention) {
    // Retention 0.8 gives 0.5625 / 0.2346 ≈ 2.4 times the stability, while 0.9 gives exactly the
    // stability.
    return stability / kFactor * (std::pow(retention, 1.0 / kDecay) - 1.0);
}

} // namespace fsrs
