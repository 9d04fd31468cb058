/*
 * Assembles one account's statistics and per-unit progress as JSON. Each public call opens a
 * transaction on its own connection, so the snapshot and every later query read the same database
 * state. It builds an AccountSnapshot once and hands it to helpers that each compute one section,
 * some from the snapshot alone and some with extra queries on the reviews log. Nothing is kept
 * between calls.
 */
#include "stats/stats_service.h"

#include "core/curriculum.h"
#include "stats/account_snapshot.h"
#include "stats/readiness.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <algorithm>

namespace {

constexpr Seconds kRetentionWindow = 30 * kDay;

// extraCondition is appended to the SQL text itself, so it must be a fixed fragment starting with
// AND; nothing in it is bound.
long long countReviews(SQLite::Database& db, AccountId account, const char* extraCondition) {
    SQLite::Statement query(db, std::string("SELECT COUNT(*) FROM reviews WHERE account_id = ?") +
                                    extraCondition);
    query.bind(1, static_cast<int64_t>(account));
    // COUNT(*) always yields exactly one row, so the step's result is not checked.
    query.executeStep();
    return query.getColumn(0).getInt64();
}

// learned and due_now span every course in the snapshot, while the word counts are per course.
Json totals(SQLite::Database& db, const Catalogue& catalogue, const AccountSnapshot& snapshot,
            AccountId account, Seconds now) {
    long long learned = 0;
    long long dueNow = 0;
    for (const auto& p : snapshot.progress) {
        learned += AccountSnapshot::isLearned(p) ? 1 : 0;
        dueNow += p.due <= now ? 1 : 0;
    }
    auto words = [&](const std::string& course) -> long long {
        // A course the account does not study counts 0 words, even when the catalogue has a deck
        // for it.
        if (std::find(snapshot.courses.begin(), snapshot.courses.end(), course) == snapshot.courses.end())
            return 0;
        // Deck cards plus the account's own cards of that course.
        return static_cast<long long>(catalogue.deck(course).size() + snapshot.ownCardsOf(course).size());
    };
    Json out = Json::object();
    out["pt_words"] = words("pt");
    out["en_words"] = words("en");
    out["drills"] = countReviews(db, account, " AND exercise = 'drill'");
    out["learned"] = learned;
    out["due_now"] = dueNow;
    out["answers"] = countReviews(db, account, "");
    return out;
}

// Reviews due on each of the coming days; what is overdue counts for today.
Json forecast(const AccountSnapshot& snapshot, Seconds now, int days) {
    Json out = Json::array();
    // Day boundaries come from the local-day helpers, not from multiples of kDay. Day 0 starts at
    // time 0, so everything overdue lands there; day i covers [start of day i, start of day i +
    // 1). Cards due after the last day are not counted.
    const Seconds today = startOfLocalDay(now);
    for (int i = 0; i < days; ++i) {
        const Seconds end = addLocalDays(today, i + 1);
        const Seconds begin = i == 0 ? 0 : addLocalDays(today, i);
        long long n = 0;
        for (const auto& p : snapshot.progress)
            n += p.due >= begin && p.due < end ? 1 : 0;
        out.push_back(Json{{"day", localDate(addLocalDays(today, i))}, {"n", n}});
    }
    return out;
}

Json byExercise(SQLite::Database& db, AccountId account) {
    SQLite::Statement query(
        db, "SELECT exercise, COUNT(*) AS n, SUM(grade >= 2) FROM reviews WHERE account_id = ? "
            "GROUP BY exercise ORDER BY n DESC, exercise");
    query.bind(1, static_cast<int64_t>(account));
    Json out = Json::array();
    while (query.executeStep()) {
        const long long n = query.getColumn(1).getInt64();
        out.push_back(Json{{"exercise", query.getColumn(0).getString()},
                           {"n", n},
                           {"pct", roundedPercent(query.getColumn(2).getInt64(), n)}});
    }
    return out;
}

Json weakest(const AccountSnapshot& snapshot, int limit) {
    std::vector<const AccountSnapshot::Progress*> failed;
    for (const auto& p : snapshot.progress) {
        if (p.lapses > 0)
            failed.push_back(&p);
    }
    // Most lapses first, then the most recently reviewed, then id, so the order is total and
    // repeatable; only cards with at least one lapse take part.
    std::sort(failed.begin(), failed.end(), [](const auto* a, const auto* b) {
        if (a->lapses != b->lapses)
            return a->lapses > b->lapses;
        if (a->lastReview != b->lastReview)
            return a->lastReview > b->lastReview;
        return a->card->id < b->card->id;
    });
    Json out = Json::array();
    // At most limit entries, taken from the front of the sorted list.
    for (size_t i = 0; i < failed.size() && i < static_cast<size_t>(limit); ++i) {
        const Card& card = *failed[i]->card;
        out.push_back(
            Json{{"id", card.id}, {"lapses", failed[i]->lapses}, {"term", card.term}, {"trans", card.trans}});
    }
    return out;
}

// Share of recalls among answers given at least a day after the previous one: same-day repeats
// while relearning say little about memory.
Json retention(SQLite::Database& db, AccountId account, Seconds now) {
    SQLite::Statement query(db, "SELECT COUNT(*), SUM(grade >= 2) FROM reviews WHERE account_id = ? "
                                "AND reviewed_at >= ? AND elapsed_days >= 1");
    query.bind(1, static_cast<int64_t>(account));
    // The window is 30 days of seconds back from now, not 30 local days.
    query.bind(2, static_cast<int64_t>(now - kRetentionWindow));
    query.executeStep();
    const long long n = query.getColumn(0).getInt64();
    // With no qualifying answers SUM would be NULL, so the section is null rather than 0 percent.
    if (n == 0)
        return nullptr;
    return roundedPercent(query.getColumn(1).getInt64(), n);
}

} // namespace

StatsService::StatsService(const Catalogue& catalogue, Database& db, const Clock& clock)
    : m_catalogue(catalogue)
    , m_db(db)
    , m_clock(clock) {}

Json StatsService::stats(AccountId account) {
    auto db = m_db.connection();
    SQLite::Transaction snapshotTx(*db); // one consistent view for every figure
    // Read once, so every section agrees on the same now.
    const Seconds now = m_clock.now();
    const AccountSnapshot snapshot(*db, m_catalogue, account);
    Json out = Json::object();
    out["totals"] = totals(*db, m_catalogue, snapshot, account, now);
    out["forecast"] = forecast(snapshot, now, kForecastDays);
    out["by_exercise"] = byExercise(*db, account);
    out["weakest"] = weakest(snapshot, kWeakestCards);
    out["retention_30d"] = retention(*db, account, now);
    out["ciple"] = readiness(*db, m_catalogue, snapshot, account, kMinAnswersToMeasure);
    return out;
}

Json StatsService::units(AccountId account, const std::string& course) {
    auto db = m_db.connection();
    // As in stats, the transaction is never committed. SQLiteCpp's Transaction rolls back in its
    // destructor, which changes nothing, because only reads run inside.
    SQLite::Transaction snapshotTx(*db);
    const AccountSnapshot snapshot(*db, m_catalogue, account);
    Json units = Json::array();
    for (const auto& unit : unitsOf(course)) {
        long long total = 0;
        // The own-cards unit counts the account's own cards; other units count deck cards carrying
        // that unit. Units with a total of 0 are skipped.
        if (unit == kMineUnit) {
            total = static_cast<long long>(snapshot.ownCardsOf(course).size());
        } else {
            for (const Card* card : m_catalogue.deck(course))
                total += card->unit == unit ? 1 : 0;
        }
        if (total == 0)
            continue;
        long long started = 0;
        long long learned = 0;
        // started counts the snapshot entries of this course and unit, and learned is the subset
        // past the learned threshold.
        for (const auto& p : snapshot.progress) {
            if (p.card->course != course || p.card->unit != unit)
                continue;
            ++started;
            learned += AccountSnapshot::isLearned(p) ? 1 : 0;
        }
        units.push_back(Json{{"unit", unit}, {"total", total}, {"started", started}, {"learned", learned}});
    }
    return Json{{"units", units}};
}
