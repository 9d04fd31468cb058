/*
 * Schedules a learner's cards. next() picks the card to study, due reviews before new cards, and
 * answer() records a grade, moving the card's memory state and due time forward with the memory
 * model inside one write transaction. Both resolve card content through findCard, which is given
 * the catalogue and the account.
 */
#include "review/review_service.h"

#include "review/policy.h"
#include "storage/card_finder.h"
#include "storage/card_states.h"
#include "storage/own_cards.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// A failed card returns after the relearn delay; otherwise the interval rounds to whole days and
// is kept between 1 and kMaxIntervalDays, so stability 3.173 waits 3 days, and 0.4 rounds to 0 and
// waits 1.
Seconds dueAfter(Seconds now, int grade, double stability) {
    if (!policy::isRecalled(grade))
        return now + policy::kRelearnDelay;
    const double days = std::round(fsrs::intervalDays(stability));
    return now + std::clamp(static_cast<int>(days), 1, policy::kMaxIntervalDays) * kDay;
}

} // namespace

ReviewService::ReviewService(const Catalogue& catalogue, Database& db, const Clock& clock)
    : m_catalogue(catalogue)
    , m_db(db)
    , m_clock(clock) {}

std::optional<ReviewService::Next> ReviewService::next(AccountId account, const std::string& course) {
    auto db = m_db.connection();
    const Seconds now = m_clock.now();
    for (const auto& id : card_states::dueCards(*db, account, course, now)) {
        // A card dropped from the content keeps its schedule row but is no longer asked.
        if (auto card = findCard(*db, m_catalogue, id, account))
            return Next{std::move(*card), false};
    }
    // New cards stop once the day's count of started cards reaches the limit, while the due
    // reviews above are never capped.
    if (card_states::startedSince(*db, account, course, startOfLocalDay(now)) >= policy::kNewCardsPerDay)
        return std::nullopt;
    const auto startedList = card_states::startedCards(*db, account, course);
    const std::unordered_set<std::string> started(startedList.begin(), startedList.end());
    // The learner's own cards come before the catalogue deck; both are offered in list order,
    // skipping any card already started.
    for (auto& own : own_cards::list(*db, account, course)) {
        if (!started.contains(own.id))
            return Next{std::move(own), true};
    }
    for (const Card* card : m_catalogue.deck(course)) {
        if (!started.contains(card->id))
            return Next{*card, true};
    }
    return std::nullopt;
}

ReviewService::Outcome ReviewService::answer(AccountId account, const std::string& cardId, int grade,
                                             const std::string& exercise,
                                             const std::optional<std::string>& answerId) {
    using Kind = Outcome::Kind;
    // The connection lease ends with this lambda, before the write batch starts.
    const auto card = [&] {
        auto db = m_db.connection();
        return findCard(*db, m_catalogue, cardId, account);
    }();
    if (!card)
        return Outcome{Kind::UnknownCard, 0, {}};

    Outcome outcome;
    // Looked up inside the write transaction, so two copies of one answer cannot both pass.
    m_db.writeBatched([&](SQLite::Database& tx) {
        if (answerId) {
            // A repeated answerId on the same card returns what was stored the first time, without
            // rescheduling; the same answerId on another card is refused.
            if (const auto earlier = card_states::loggedAnswer(tx, account, *answerId)) {
                outcome = earlier->cardId == cardId ? Outcome{Kind::Repeated, earlier->due, earlier->memory}
                                                    : Outcome{Kind::IdTaken, 0, {}};
                return;
            }
        }
        const Seconds now = m_clock.now();
        const auto before = card_states::get(tx, account, cardId);
        card_states::State after;
        card_states::Review review{cardId, card->course, grade, exercise, now, std::nullopt, answerId};
        if (before) {
            // Counts whole days, rounded down and never negative, so 30 hours after the last
            // review counts as 1 day.
            const int elapsed = static_cast<int>(std::max<Seconds>(0, now - before->lastReview) / kDay);
            review.elapsedDays = elapsed;
            after = *before;
            after.memory = fsrs::next(before->memory, elapsed, grade);
            // A lapse is forgetting a card that had been recalled, not failing it again while relearning.
            if (!policy::isRecalled(grade) && policy::isRecalled(before->lastGrade))
                ++after.lapses;
        } else {
            // A first answer leaves review.elapsedDays empty and only sets firstReview.
            after.memory = fsrs::initial(grade);
            after.firstReview = now;
        }
        ++after.reps;
        after.lastGrade = grade;
        after.lastReview = now;
        after.due = dueAfter(now, grade, after.memory.stability);

        card_states::put(tx, account, cardId, card->course, after);
        card_states::logReview(tx, account, review, after);
        accounts::addCourse(tx, account, card->course);
        outcome = Outcome{Kind::Recorded, after.due, after.memory};
    });
    return outcome;
}
