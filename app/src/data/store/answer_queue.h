#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace tovira {

// One answer waiting to be sent.
struct PendingAnswer {
    QString cardId;
    int grade = 3;
    QString exercise = QStringLiteral("app");
    QString at; // local time of the answer, as a due time text; stays on this device

    // None without a text "card_id".
    [[nodiscard]] static std::optional<PendingAnswer> fromJson(const QJsonObject& object);
    [[nodiscard]] QJsonObject toJson() const;
    bool operator==(const PendingAnswer&) const = default;
};

using AnswerQueue = std::shared_ptr<QList<PendingAnswer>>;

// The queue of unsent answers, oldest first, read from "tv_queue.json" once per run. Shared:
// readers see it change.
AnswerQueue pendingAnswers();
// Writes the whole queue.
void _saveQueue();

// Moves the card's local due time, sends queued answers, then this one. True when it reached
// the server now, false when it was queued. Rethrows the ApiException of a 401 or 403 answer
// (the device is not paired), which is not queued.
QCoro::Task<bool> submitAnswer(QString id, int grade, QString exercise);
// Sends queued answers in order until one fails; answers how many were sent. Never throws for a
// failed send. Flushes never interleave: one started during another waits for it.
QCoro::Task<int> flushQueue();

// Forgets the queue held in memory; for tests that start a fresh run.
void resetAnswerQueueForTests();

} // namespace tovira
