/*
 * Keeps favourites, recent lookups, recent translations and a cached statistics object in store
 * files. Each of the three lists is loaded lazily into a process-wide shared pointer the first
 * time it is asked for. After that it is changed in place and written back whole after every
 * change, so pages holding the pointer see updates without reloading. The statistics object is
 * never held in memory and is read from its file on each call. The test reset empties the holders
 * so that the next call reads the files again.
 */
#include "histories.h"

#include "data/api/records/record_type_error.h"
#include "files.h"

#include <QJsonArray>

namespace tovira {

namespace {

const QString kFavoritesFile = QStringLiteral("tv_favs.json");
const QString kLookupsFile = QStringLiteral("tv_lookups.json");
const QString kHistoryFile = QStringLiteral("tv_history.json");
const QString kStatsFile = QStringLiteral("tv_stats.json");
constexpr qsizetype kLookupLimit = 12;
constexpr qsizetype kTranslationLimit = 10;

IdList readIds(const QString& file) {
    auto ids = std::make_shared<QStringList>();
    // A file that is not an array gives an empty list, and non-string elements are skipped, so a
    // damaged file never stops the load.
    if (const auto value = store::_readJson(file); value && value->isArray())
        for (const QJsonValue& element : value->toArray())
            if (element.isString())
                ids->append(element.toString());
    return ids;
}

void writeIds(const QString& file, const QStringList& ids) {
    store::_writeJson(file, QJsonArray::fromStringList(ids));
}

IdList& favoritesHolder() {
    static IdList list;
    return list;
}

IdList& lookupsHolder() {
    static IdList list;
    return list;
}

TranslationList& translationsHolder() {
    static TranslationList list;
    return list;
}

void writeTranslations(const QList<api::PastTranslation>& entries) {
    QList<OrderedObject> objects;
    for (const api::PastTranslation& entry : entries)
        objects.append(entry.toJson());
    store::_writeText(kHistoryFile, jsonArrayText(objects));
}

} // namespace

IdList favorites() {
    // A null pointer means the list has not been loaded this run; a list that loaded empty is
    // still non-null and is not read again.
    if (!favoritesHolder())
        favoritesHolder() = readIds(kFavoritesFile);
    return favoritesHolder();
}

bool isFavorite(const QString& id) {
    return favorites()->contains(id);
}

bool toggleFavorite(const QString& id) {
    const IdList list = favorites();
    // removeOne answers false when the id was absent, which makes this call an add; it removes
    // only the first occurrence.
    const bool added = !list->removeOne(id);
    if (added)
        list->prepend(id);
    writeIds(kFavoritesFile, *list);
    // Listeners are told after the write, whether or not the write succeeded.
    favoritesNotifier().raise();
    return added;
}

Counter& favoritesNotifier() {
    static Counter counter;
    return counter;
}

IdList lookupHistory() {
    if (!lookupsHolder())
        lookupsHolder() = readIds(kLookupsFile);
    return lookupsHolder();
}

void rememberLookup(const QString& id) {
    const IdList list = lookupHistory();
    // Removing before prepending keeps one entry per id and moves a repeated lookup to the front.
    // For example, 12 ids plus a new one make 13, and the oldest is cut.
    list->removeOne(id);
    list->prepend(id);
    if (list->size() > kLookupLimit)
        list->resize(kLookupLimit);
    writeIds(kLookupsFile, *list);
}

void clearLookupHistory() {
    // A new empty list replaces the holder, so a page still holding the old pointer keeps the old
    // contents.
    lookupsHolder() = std::make_shared<QStringList>();
    writeIds(kLookupsFile, {});
}

TranslationList translationHistory() {
    if (!translationsHolder()) {
        auto list = std::make_shared<QList<api::PastTranslation>>();
        if (const auto value = store::_readJson(kHistoryFile); value && value->isArray()) {
            for (const QJsonValue& element : value->toArray()) {
                if (!element.isObject())
                    continue;
                try {
                    // Only RecordTypeError is caught here; any other exception still escapes the
                    // load.
                    list->append(api::PastTranslation::fromJson(element.toObject()));
                } catch (const api::RecordTypeError&) {
                    // A damaged entry is dropped; the rest of the history stays.
                }
            }
        }
        translationsHolder() = std::move(list);
    }
    return translationsHolder();
}

void rememberTranslation(const api::PastTranslation& entry) {
    const TranslationList list = translationHistory();
    // Entries are matched by source text alone, so translating the same text again drops the older
    // result and puts the new one first.
    list->removeIf([&](const api::PastTranslation& past) { return past.src == entry.src; });
    list->prepend(entry);
    if (list->size() > kTranslationLimit)
        list->resize(kTranslationLimit);
    writeTranslations(*list);
}

void clearTranslationHistory() {
    translationsHolder() = std::make_shared<QList<api::PastTranslation>>();
    writeTranslations({});
}

// Nothing is cached in memory, so whatever cacheStats last wrote is seen at the next call; a file
// that is not an object gives none.
std::optional<QJsonObject> cachedStats() {
    const auto value = store::_readJson(kStatsFile);
    if (!value || !value->isObject())
        return std::nullopt;
    return value->toObject();
}

void cacheStats(const QJsonObject& stats) {
    store::_writeJson(kStatsFile, stats);
}

void resetHistoriesForTests() {
    favoritesHolder().reset();
    lookupsHolder().reset();
    translationsHolder().reset();
}

} // namespace tovira
