#pragma once

#include "content/catalogue.h"
#include "core/clock.h"
#include "core/json.h"
#include "storage/accounts.h"
#include "storage/database.h"

#include <string>

// The progress numbers of one account, computed from its schedule and its answer log.
class StatsService {
public:
    static constexpr int kForecastDays = 14;
    static constexpr int kWeakestCards = 10;
    // A readiness side is shown only once it rests on this many answers.
    static constexpr int kMinAnswersToMeasure = 5;

    StatsService(const Catalogue& catalogue, Database& db, const Clock& clock);

    // {"totals", "forecast", "by_exercise", "weakest", "retention_30d", "ciple"}
    [[nodiscard]] Json stats(AccountId account);
    // {"units": [{"unit", "total", "started", "learned"}]} in curriculum order, units with cards only.
    [[nodiscard]] Json units(AccountId account, const std::string& course);

private:
    const Catalogue& m_catalogue;
    Database& m_db;
    const Clock& m_clock;
};
