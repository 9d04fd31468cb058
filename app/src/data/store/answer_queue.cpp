#include "answer_queue.h"

#include "data/api/api_exception.h"
#include "data/api/endpoints.h"
#include "data/clock.h"
#include "data/json_text.h"
#include "data/next_emission.h"
#include "device_token.h"
#include "files.h"
#include "review_schedule.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QUuid>
#include <algorithm>

namespace tovira {

namespace {

const QString kQueueFile = QStringLiteral("tv_queue.json");
const QString kRefusedFile = QStringLiteral("tv_refused.json");
// Names the last answer a running flush is done with. Written after each answer instead of the
// whole queue, so a flush costs the same per answer however long the queue is; the queue file is
// rewritten once, at the end.
const QString kCursorFile = QStringLiteral("tv_queue_sent.json");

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

// Returns once no flush runs; a GateHold made right after keeps the others waiting.
QCoro::Task<> gateFree() {
    while (gate().busy)
        co_await nextEmission(&gate(), &FlushGate::released);
}

struct GateHold {
    GateHold() { gate().busy = true; }
    ~GateHold() { gate().release(); }
    GateHold(const GateHold&) = delete;
    GateHold& operator=(const GateHold&) = delete;
};

QString newAnswerId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A flush sends an answer only under the token it was made under.
bool sendableUnder(const PendingAnswer& answer, const QString& fingerprint) {
    return answer.tokenFingerprint.isEmpty() || answer.tokenFingerprint == fingerprint;
}

QString text(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

void writeCursor(const QString& answerId, const QString& fingerprint) {
    store::_writeText(kCursorFile,
                      OrderedObject().add(u"through", answerId).add(u"token_fp", fingerprint).text());
}

// Drops the answers that a flush ended before its last write had finished with: every one up
// to the cursor's answer that the flush's token could send. Answers whether it dropped any.
bool applyCursor(QList<PendingAnswer>& queue) {
    const auto cursor = store::_readJson(kCursorFile);
    if (!cursor)
        return false;
    const QString through = text(cursor->toObject(), "through");
    const QString fingerprint = text(cursor->toObject(), "token_fp");
    const auto last = std::find_if(queue.begin(), queue.end(),
                                   [&](const PendingAnswer& answer) { return answer.answerId == through; });
    if (through.isEmpty() || last == queue.end())
        return false;
    const qsizetype end = last - queue.begin() + 1;
    QList<PendingAnswer> kept;
    for (qsizetype i = 0; i < queue.size(); ++i)
        if (i >= end || !sendableUnder(queue[i], fingerprint))
            kept.append(queue[i]);
    queue = std::move(kept);
    return true;
}

// A file that decodes but holds what no answer reads (an object where a list belongs, a list
// element of the wrong shape) is moved aside before it is next written, as an undecodable one
// is: a hand edit must not cost the user the answers in it.
void keepAsideBeforeTheNextWrite(const QString& name) {
    if (const auto path = store::_file(name))
        store::_noteRead(*path, true, false);
}

// Adds a refused answer to the refused file, once.
void keepRefused(const PendingAnswer& answer, const api::ApiException& error) {
    QList<QByteArray> elements;
    if (const auto value = store::_readJson(kRefusedFile)) {
        if (!value->isArray())
            keepAsideBeforeTheNextWrite(kRefusedFile);
        for (const QJsonValue& element : value->toArray()) {
            if (text(element.toObject(), "answer_id") == answer.answerId)
                return;
            elements.append(jsonBytes(element));
        }
    }
    elements.append(answer.toJson()
                        .add(u"status", error.status())
                        .add(u"error", error.message())
                        .add(u"refused_at", dueTimeText(clock::now()))
                        .text());
    store::_writeText(kRefusedFile, '[' + elements.join(',') + ']');
}

// The mark of the token stored now, or the empty text when the device is not paired.
QCoro::Task<QString> pairedFingerprint() {
    const std::optional<QString> token = co_await deviceToken();
    co_return isPaired(token) ? tokenFingerprint(*token) : QString();
}

// Made under a token other than the one with this mark: before the device was paired again.
bool fromEarlierPairing(const PendingAnswer& answer, const QString& fingerprint) {
    return !sendableUnder(answer, fingerprint);
}

// Applies `change` to the answers of earlier pairings once no flush runs, and saves the queue.
// Answers how many it changed; none while the device is not paired.
template <typename Change> QCoro::Task<int> changeEarlierAnswers(Change change) {
    co_await gateFree();
    GateHold hold;
    const QString fingerprint = co_await pairedFingerprint();
    if (fingerprint.isEmpty())
        co_return 0;
    const int count = change(*pendingAnswers(), fingerprint);
    if (count > 0)
        _saveQueue();
    co_return count;
}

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
    answer.at = text(o, "at");
    answer.answerId = text(o, "answer_id");
    answer.tokenFingerprint = text(o, "token_fp");
    return answer;
}

OrderedObject PendingAnswer::toJson() const {
    OrderedObject object;
    object.add(u"card_id", cardId).add(u"grade", grade).add(u"exercise", exercise).add(u"at", at);
    if (!answerId.isEmpty())
        object.add(u"answer_id", answerId);
    if (!tokenFingerprint.isEmpty())
        object.add(u"token_fp", tokenFingerprint);
    return object;
}

QString tokenFingerprint(const QString& token) {
    return QString::fromLatin1(
        QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

bool isRefusal(int status) {
    return status == 400 || status == 404 || status == 409 || status == 410 || status == 422;
}

AnswerQueue pendingAnswers() {
    if (!queueHolder()) {
        auto queue = std::make_shared<QList<PendingAnswer>>();
        bool partlyRead = false;
        if (const auto value = store::_readJson(kQueueFile)) {
            const QJsonArray elements = value->toArray();
            partlyRead = !value->isArray();
            for (const QJsonValue& element : elements) {
                std::optional<PendingAnswer> answer =
                    element.isObject() ? PendingAnswer::fromJson(element.toObject()) : std::nullopt;
                if (answer)
                    queue->append(std::move(*answer));
                else
                    partlyRead = true;
            }
        }
        if (partlyRead)
            keepAsideBeforeTheNextWrite(kQueueFile);
        // Answers from files written before answers had ids get theirs now, written before any
        // is sent, so a repeat after a crash carries the same id.
        bool changed = false;
        for (PendingAnswer& answer : *queue) {
            if (answer.answerId.isEmpty()) {
                answer.answerId = newAnswerId();
                changed = true;
            }
        }
        changed = applyCursor(*queue) || changed;
        queueHolder() = std::move(queue);
        if (changed)
            _saveQueue();
        store::_removeFile(kCursorFile);
    }
    return queueHolder();
}

void _saveQueue() {
    QList<OrderedObject> objects;
    objects.reserve(pendingAnswers()->size());
    for (const PendingAnswer& answer : *pendingAnswers())
        objects.append(answer.toJson());
    store::_writeText(kQueueFile, jsonArrayText(objects));
}

QCoro::Task<bool> submitAnswer(QString id, int grade, QString exercise) {
    const AnswerQueue queue = pendingAnswers();
    _bumpLocalDue(id, grade);
    const QString answerId = newAnswerId();
    // The answer belongs to the account paired when it was given, even when the device is
    // paired again while it is on its way.
    const QString fingerprint = co_await pairedFingerprint();
    try {
        co_await flushQueue();
        if (fingerprint.isEmpty() || co_await pairedFingerprint() == fingerprint) {
            co_await api::postAnswer(id, grade, exercise, answerId);
            co_return true;
        }
    } catch (const api::ApiException& error) {
        if (error.isUnpaired())
            throw;
    }
    queue->append(PendingAnswer{id, grade, exercise, dueTimeText(clock::now()), answerId, fingerprint});
    _saveQueue();
    co_return false;
}

QCoro::Task<int> flushQueue() {
    co_await gateFree();
    GateHold hold;
    const AnswerQueue queue = pendingAnswers();
    if (queue->isEmpty())
        co_return 0;
    const QString fingerprint = co_await pairedFingerprint();
    if (fingerprint.isEmpty())
        co_return 0;

    int sent = 0;
    int refused = 0;
    bool handled = false;
    for (qsizetype i = 0; i < queue->size();) {
        const PendingAnswer answer = queue->at(i);
        if (!sendableUnder(answer, fingerprint)) {
            ++i;
            continue;
        }
        // Paired again meanwhile: what is left waits for the token it was made under.
        if (co_await pairedFingerprint() != fingerprint)
            break;
        try {
            co_await api::postAnswer(answer.cardId, answer.grade, answer.exercise, answer.answerId);
            ++sent;
        } catch (const api::ApiException& error) {
            if (!isRefusal(error.status()))
                break;
            keepRefused(answer, error);
            ++refused;
        } catch (const std::exception&) {
            break;
        }
        queue->removeAt(i);
        // If the app ends now, only the answer in flight can reach the server a second time.
        writeCursor(answer.answerId, fingerprint);
        handled = true;
    }
    if (handled) {
        _saveQueue();
        store::_removeFile(kCursorFile);
    }
    if (refused > 0)
        Q_EMIT refusalNotifier().refused(refused);
    co_return sent;
}

QCoro::Task<QueuedByPairing> queuedByPairing() {
    QueuedByPairing counts;
    // An empty queue needs no look at the keyring.
    if (pendingAnswers()->isEmpty())
        co_return counts;
    const QString fingerprint = co_await pairedFingerprint();
    if (fingerprint.isEmpty())
        co_return counts;
    for (const PendingAnswer& answer : *pendingAnswers())
        ++(fromEarlierPairing(answer, fingerprint) ? counts.earlier : counts.current);
    co_return counts;
}

QCoro::Task<int> adoptEarlierAnswers() {
    return changeEarlierAnswers([](QList<PendingAnswer>& queue, const QString& fingerprint) {
        int count = 0;
        for (PendingAnswer& answer : queue) {
            if (fromEarlierPairing(answer, fingerprint)) {
                answer.tokenFingerprint = fingerprint;
                ++count;
            }
        }
        return count;
    });
}

QCoro::Task<int> discardEarlierAnswers() {
    return changeEarlierAnswers([](QList<PendingAnswer>& queue, const QString& fingerprint) {
        return int(queue.removeIf(
            [&fingerprint](const PendingAnswer& answer) { return fromEarlierPairing(answer, fingerprint); }));
    });
}

RefusalNotifier& refusalNotifier() {
    static RefusalNotifier notifier;
    return notifier;
}

void resetAnswerQueueForTests() {
    queueHolder().reset();
}

} // namespace tovira

#include "answer_queue.moc"
