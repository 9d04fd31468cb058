#include "answer_retry.h"

#include "data/detached.h"
#include "data/store/answer_queue.h"

#include <QLoggingCategory>
#include <QNetworkInformation>

using namespace std::chrono_literals;

namespace tovira {

namespace {
Q_LOGGING_CATEGORY(lcRetry, "tovira.sync")
}

AnswerRetry& AnswerRetry::instance() {
    static AnswerRetry retry;
    return retry;
}

AnswerRetry::AnswerRetry()
    : m_pauses{30s, 1min, 2min, 5min} {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &AnswerRetry::_flushInBackground);
    // Not every system has a backend; the pauses alone then bring the answers home.
    if (QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance()) {
        connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
                &AnswerRetry::_onReachability);
    } else {
        qCInfo(lcRetry) << "No network status on this system: queued answers are retried on a timer only";
    }
}

QCoro::Task<> AnswerRetry::flush() {
    m_timer.stop();
    // A flush that had nothing to send says nothing about the server: only answers that left
    // the queue clear the marks. Answers of an earlier pairing wait for the user, not for the
    // network.
    const bool hadAnswers = (co_await queuedByPairing()).current > 0;
    co_await flushQueue();
    if ((co_await queuedByPairing()).current == 0) {
        m_step = 0;
        if (hadAnswers)
            Q_EMIT queueEmptied();
    } else {
        _plan();
    }
}

void AnswerRetry::watch() {
    if (!pendingAnswers()->isEmpty() && !m_timer.isActive())
        _plan();
}

void AnswerRetry::setPausesForTests(QList<std::chrono::milliseconds> pauses) {
    m_pauses = std::move(pauses);
    m_step = 0;
}

void AnswerRetry::_plan() {
    if (m_pauses.isEmpty())
        return;
    m_timer.start(m_pauses.at(std::min<qsizetype>(m_step, m_pauses.size() - 1)));
    ++m_step;
}

void AnswerRetry::_onReachability() {
    if (QNetworkInformation::instance()->reachability() == QNetworkInformation::Reachability::Online &&
        !pendingAnswers()->isEmpty())
        _flushInBackground();
}

void AnswerRetry::_flushInBackground() {
    detached(lcSync, [this] { return flush(); });
}

} // namespace tovira
