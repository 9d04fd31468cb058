/*
 * Computes A2 exam readiness for the Portuguese course as JSON. Vocabulary compares the snapshot's
 * learned A2 cards with the A2 cards of the pt deck. The reviews log is grouped by exercise, and
 * each exercise adds its counts to the skill that lists it in kSkills. A skill with fewer than
 * minAnswers answers is reported as null and left out of the overall mean.
 */
#include "stats/readiness.h"

#include <SQLiteCpp/Statement.h>

#include <array>
#include <optional>
#include <string_view>

namespace {

struct Skill {
    const char* key;
    std::array<std::string_view, 3> exercises;
};

// Empty names only fill unused slots and are skipped when matching; an exercise listed under no
// skill counts toward none.
constexpr std::array<Skill, 3> kSkills = {{
    {"grammar", {"drill", "cloze", ""}},
    {"listening", {"app_listen", "audio", "dictation"}},
    {"production", {"voice", "type", "app_talk"}},
}};

} // namespace

// Adding whole before halving rounds half up: 1 of 8 gives (200 + 8) / 16 = 13, from 12.5.
long long roundedPercent(long long part, long long whole) {
    return whole <= 0 ? 0 : (200 * part + whole) / (2 * whole);
}

Json readiness(SQLite::Database& db, const Catalogue& catalogue, const AccountSnapshot& snapshot,
               AccountId account, int minAnswers) {
    long long target = 0;
    for (const Card* card : catalogue.deck("pt"))
        target += card->a2 ? 1 : 0;
    long long learned = 0;
    for (const auto& p : snapshot.progress)
        learned += p.card->a2 && AccountSnapshot::isLearned(p) ? 1 : 0;

    std::array<long long, kSkills.size()> answers{};
    std::array<long long, kSkills.size()> right{};
    // A grade of 2 or more counts as a right answer.
    SQLite::Statement query(db, "SELECT exercise, COUNT(*), SUM(grade >= 2) FROM reviews "
                                "WHERE account_id = ? AND course = 'pt' GROUP BY exercise");
    query.bind(1, static_cast<int64_t>(account));
    while (query.executeStep()) {
        const std::string exercise = query.getColumn(0).getString();
        for (size_t i = 0; i < kSkills.size(); ++i) {
            for (const auto name : kSkills[i].exercises) {
                if (!name.empty() && exercise == name) {
                    answers[i] += query.getColumn(1).getInt64();
                    right[i] += query.getColumn(2).getInt64();
                }
            }
        }
    }

    const long long vocabulary = roundedPercent(learned, target);
    long long sum = vocabulary;
    long long parts = 1;
    Json out = Json::object();
    out["vocabulary"] = vocabulary;
    for (size_t i = 0; i < kSkills.size(); ++i) {
        if (answers[i] < minAnswers) {
            out[kSkills[i].key] = nullptr;
            continue;
        }
        const long long pct = roundedPercent(right[i], answers[i]);
        out[kSkills[i].key] = pct;
        sum += pct;
        ++parts;
    }
    // The mean of the measured percentages, rounded: vocabulary 50 and grammar 81 give
    // roundedPercent(131, 200) = (26200 + 200) / 400 = 66.
    out["overall"] = roundedPercent(sum, parts * 100);
    out["words_learned"] = learned;
    out["words_target"] = target;
    return out;
}
