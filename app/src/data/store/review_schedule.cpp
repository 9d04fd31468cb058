/*
 * Keeps a local map from card id to the time that card is due again, stored as text in one JSON
 * file and loaded lazily once per run. Grading a card sets its due time a fixed interval after the
 * clock's now and rewrites the whole file. dueSoon and nextCardOffline check the map against the
 * course's cached deck to order or pick cards without the server. dueSoon compares due times as
 * text, and the fixed-width, zero-padded format written by dueTimeText keeps such texts in time
 * order.
 */
#include "review_schedule.h"

#include "data/clock.h"
#include "data/json_text.h"
#include "deck_cache.h"
#include "files.h"

#include <QJsonObject>
#include <algorithm>

namespace tovira {

namespace {

const QString kDueFile = QStringLiteral("tv_due.json");
constexpr int kDueSoonLimit = 64;

std::optional<QHash<QString, QString>>& dueMap() {
    static std::optional<QHash<QString, QString>> map;
    return map;
}

QHash<QString, QString>& loadedMap() {
    if (!dueMap()) {
        QHash<QString, QString> map;
        if (const auto value = store::_readJson(kDueFile); value && value->isObject()) {
            const QJsonObject object = value->toObject();
            for (auto it = object.begin(); it != object.end(); ++it)
                map.insert(it.key(), jsonText(it.value()));
        }
        dueMap() = std::move(map);
    }
    return *dueMap();
}

void saveMap() {
    QJsonObject object;
    // The whole map is rebuilt and written on every change, never merged with the file.
    for (auto it = loadedMap().cbegin(); it != loadedMap().cend(); ++it)
        object.insert(it.key(), it.value());
    store::_writeJson(kDueFile, object);
}

} // namespace

QString dueTimeText(const QDateTime& local) {
    // QDateTime keeps milliseconds, so the microsecond digits are always zero and left out.
    return local.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

std::optional<QDateTime> parseDueTime(const QString& text) {
    QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

// Grades 1 to 4 give 5 minutes, 30 minutes, one day (1440) and four days (5760); any other grade
// falls back to 60 minutes.
int minutesForGrade(int grade) {
    switch (grade) {
    case 1:
        return 5;
    case 2:
        return 30;
    case 3:
        return 1440;
    case 4:
        return 5760;
    default:
        return 60;
    }
}

const QHash<QString, QString>& localDue() {
    return loadedMap();
}

void _bumpLocalDue(const QString& id, int grade) {
    QHash<QString, QString>& map = loadedMap();
    // Elapsed time: across a daylight-saving change the clock time moves by the change too.
    map.insert(id, dueTimeText(clock::now().addSecs(qint64(minutesForGrade(grade)) * 60)));
    saveMap();
}

QList<DeckCard> dueSoon(const QString& course) {
    const Deck deck = loadCachedDeck(course);
    const QHash<QString, QString>& due = localDue();
    QList<DeckCard> answered;
    QList<DeckCard> fresh;
    for (const DeckCard& card : *deck)
        (due.contains(card.id) ? answered : fresh).append(card);
    std::stable_sort(answered.begin(), answered.end(),
                     [&](const DeckCard& a, const DeckCard& b) { return due.value(a.id) < due.value(b.id); });
    answered.append(fresh);
    // mid caps the result at 64 cards; a shorter list is returned whole.
    return answered.mid(0, kDueSoonLimit);
}

std::optional<DeckCard> nextCardOffline(const QString& course) {
    const Deck deck = loadCachedDeck(course);
    if (deck->isEmpty())
        return std::nullopt;
    const QHash<QString, QString>& due = localDue();
    const QDateTime now = clock::now();
    const DeckCard* earliest = nullptr;
    QDateTime earliestTime;
    for (const DeckCard& card : *deck) {
        const auto it = due.constFind(card.id);
        if (it == due.cend())
            continue;
        const std::optional<QDateTime> when = parseDueTime(*it);
        // Only cards already due count. A time that cannot be parsed or lies in the future is
        // skipped, and on equal times the first card in deck order wins.
        if (when && *when <= now && (!earliest || *when < earliestTime)) {
            earliest = &card;
            earliestTime = *when;
        }
    }
    if (earliest)
        return *earliest;
    // When nothing is due, the first card never answered comes next; if every card has been
    // answered and none is due, the deck's first card is asked.
    for (const DeckCard& card : *deck)
        if (!due.contains(card.id))
            return card;
    return deck->first();
}

void resetLocalDueForTests() {
    dueMap().reset();
}

} // namespace tovira
