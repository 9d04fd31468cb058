#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QTimer>
#include <chrono>

namespace tovira {

// Sends queued answers again without waiting for the user: after a growing pause (30 s, 1, 2,
// then every 5 minutes) while answers the stored token may send are queued, and at once when the
// network comes back. Answers of an earlier pairing wait for the user (the settings page).
class AnswerRetry : public QObject {
    Q_OBJECT
public:
    // The one of the process, made on first use.
    static AnswerRetry& instance();

    // Flushes the queue now; while answers remain, the next attempt waits for the next pause.
    QCoro::Task<> flush();
    // Starts waiting for the next attempt when answers are queued and none is planned yet.
    void watch();

    void setPausesForTests(QList<std::chrono::milliseconds> pauses);
    [[nodiscard]] bool waiting() const { return m_timer.isActive(); }

Q_SIGNALS:
    // A flush sent the last answers the stored token may send: whatever marks answers as unsent
    // can clear.
    void queueEmptied();

private:
    AnswerRetry();
    void _plan();
    void _onReachability();
    void _flushInBackground();

    QTimer m_timer;
    QList<std::chrono::milliseconds> m_pauses;
    int m_step = 0;
};

} // namespace tovira
