#include "answer_queue.h"

#include "data/api/api_exception.h"
#include "data/api/endpoints.h"
#include "data/clock.h"
#include "data/json_text.h"
#include "files.h"
#include "review_schedule.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QObject>

namespace tovira {

namespace {

const QString kQueueFile = QStringLiteral("tv_queue.json");

AnswerQueue& queueHolder() {
    static AnswerQueue queue;
    return queue;
}

// Lets one flush run at a time; the others wait for its release.
class FlushGate : public QObject {
    Q_OBJECT
public:
    bool busy = false;
    void release() {
        busy = false;
        Q_EMIT released();
    }
Q_SIGNALS:
    void released();
};

FlushGate& gate() {
    static FlushGate g;
    return g;
}

struct GateHold {
    GateHold() { gate().busy = true; }
    ~GateHold() { gate().release(); }
    GateHold(const GateHold&) = delete;
    GateHold& operator=(const GateHold&) = delete;
};

} // namespace

std::optional<PendingAnswer> PendingAnswer::fromJson(const QJsonObject& o) {
    const QJsonValue id = o.value(QLatin1String("card_id"));
    if (!id.isString())
        return std::nullopt;
    PendingAnswer answer;
    answer.cardId = id.toString();
    answer.grade = jsonInt(o.value(QLatin1String("grade"))).value_or(3);
    if (const QJsonValue exercise = o.value(QLatin1String("exercise")); exercise.isString())
        answer.exercise = exercise.toString();
    if (const QJsonValue at = o.value(QLatin1String("at")); at.isString())
        answer.at = at.toString();
    return answer;
}

QJsonObject PendingAnswer::toJson() const {
    return QJsonObject{{QStringLiteral("card_id"), cardId},
                       {QStringLiteral("grade"), grade},
                       {QStringLiteral("exercise"), exercise},
                       {QStringLiteral("at"), at}};
}

AnswerQueue pendingAnswers() {
    if (!queueHolder()) {
        auto queue = std::make_shared<QList<PendingAnswer>>();
        if (const auto value = store::_readJson(kQueueFile); value && value->isArray()) {
            for (const QJsonValue& element : value->toArray())
                if (element.isObject())
                    if (auto answer = PendingAnswer::fromJson(element.toObject()))
                        queue->append(std::move(*answer));
        }
        queueHolder() = std::move(queue);
    }
    return queueHolder();
}

void _saveQueue() {
    QJsonArray array;
    for (const PendingAnswer& answer : *pendingAnswers())
        array.append(answer.toJson());
    store::_writeJson(kQueueFile, array);
}

QCoro::Task<bool> submitAnswer(QString id, int grade, QString exercise) {
    const AnswerQueue queue = pendingAnswers();
    _bumpLocalDue(id, grade);
    try {
        co_await flushQueue();
        co_await api::postAnswer(id, grade, exercise);
        co_return true;
    } catch (const api::ApiException& error) {
        if (error.isUnpaired())
            throw;
    }
    queue->append(PendingAnswer{id, grade, exercise, dueTimeText(clock::now())});
    _saveQueue();
    co_return false;
}

QCoro::Task<int> flushQueue() {
    while (gate().busy)
        co_await qCoro(&gate(), &FlushGate::released);
    GateHold hold;
    const AnswerQueue queue = pendingAnswers();
    int sent = 0;
    while (!queue->isEmpty()) {
        const PendingAnswer first = queue->first();
        try {
            co_await api::postAnswer(first.cardId, first.grade, first.exercise);
        } catch (const std::exception&) {
            break;
        }
        queue->removeFirst();
        ++sent;
        // Written after each accepted answer: if the app ends now, only the answer in flight
        // can reach the server a second time.
        _saveQueue();
    }
    co_return sent;
}

void resetAnswerQueueForTests() {
    queueHolder().reset();
}

} // namespace tovira

#include "answer_queue.moc"
