#pragma once

#include "core/json.h"
#include "stats/account_snapshot.h"

#include <SQLiteCpp/Database.h>

// Readiness for the A2 exam: vocabulary from the A2 words learned; grammar, listening and
// production from the share of right answers in exercises of that kind (null until measured);
// overall the mean of what is measured.
[[nodiscard]] Json readiness(SQLite::Database& db, const Catalogue& catalogue,
                             const AccountSnapshot& snapshot, AccountId account, int minAnswers);

// Percent rounded half up; 0 of 0 is 0.
[[nodiscard]] long long roundedPercent(long long part, long long whole);
