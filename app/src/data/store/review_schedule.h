#pragma once

#include "deck_card.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace tovira {

// The app's own short-term schedule: when each answered card should come back, kept so that
// reviewing works without the server.

// A local time as the schedule writes it: 2026-03-01T09:30:00.000 (microseconds only when not
// zero, no zone).
[[nodiscard]] QString dueTimeText(const QDateTime& local);
// The instant of a due time text; none when it is not a date and time.
[[nodiscard]] std::optional<QDateTime> parseDueTime(const QString& text);

// Minutes until a card graded so comes back.
[[nodiscard]] int minutesForGrade(int grade);

// Card id → due time text, read from "tv_due.json" once per run.
const QHash<QString, QString>& localDue();
// Moves the card's due time by the grade's interval from now and writes the map.
void _bumpLocalDue(const QString& id, int grade);
// The course's cards in order of coming due (answered first, by due time; then never answered),
// at most 64.
[[nodiscard]] QList<DeckCard> dueSoon(const QString& course);
// The card to ask when the server cannot be asked.
[[nodiscard]] std::optional<DeckCard> nextCardOffline(const QString& course);
// Forgets the map held in memory; for tests that start a fresh run.
void resetLocalDueForTests();

} // namespace tovira
