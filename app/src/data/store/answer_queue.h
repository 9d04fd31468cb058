#pragma once

#include "data/json_writer.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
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
    // Names this answer once: a server that sees it again knows it is a repeat, not a review.
    QString answerId;
    // tokenFingerprint() of the token the answer was made under; empty in files written before
    // answers recorded it.
    QString tokenFingerprint;

    // None without a text "card_id".
    [[nodiscard]] static std::optional<PendingAnswer> fromJson(const QJsonObject& object);
    // "card_id", "grade", "exercise", "at" in that order, then "answer_id" and "token_fp" when set.
    [[nodiscard]] OrderedObject toJson() const;
    bool operator==(const PendingAnswer&) const = default;
};

// A short mark of a device token that does not reveal it: the first 16 hex digits of its SHA-256.
[[nodiscard]] QString tokenFingerprint(const QString& token);

// Statuses with which a server refuses an answer for good: such an answer is moved to
// "tv_refused.json" and never sent again. Others (no connection, 408, 429, 5xx) are retried.
[[nodiscard]] bool isRefusal(int status);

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
// Sends the queued answers made under the stored token (or under none recorded), in order, until
// one cannot be delivered; answers the server refuses move to the refused file on the way.
// Answers how many were sent. Never throws for a failed send. Flushes never interleave: one
// started during another waits for it.
QCoro::Task<int> flushQueue();

// The queued answers the stored token may send, and those made under another: given before the
// device was paired again, they wait until the user says where they go. Both none while the
// device is not paired.
struct QueuedByPairing {
    int current = 0;
    int earlier = 0;
};
QCoro::Task<QueuedByPairing> queuedByPairing();
// Marks the answers of earlier pairings with the stored token, so that the next flush sends them
// to the account paired now; or takes them out of the queue for good. Both wait for a running
// flush and answer how many answers they changed.
QCoro::Task<int> adoptEarlierAnswers();
QCoro::Task<int> discardEarlierAnswers();

// Tells, once per flush that refused any, how many answers the server refused.
class RefusalNotifier : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void refused(int count);
};
RefusalNotifier& refusalNotifier();

// Forgets the queue held in memory; for tests that start a fresh run.
void resetAnswerQueueForTests();

} // namespace tovira
