#pragma once

#include "data/api/records/translation.h"
#include "data/counter.h"

#include <QJsonObject>
#include <QStringList>
#include <memory>
#include <optional>

namespace tovira {

// Small lists the pages keep across runs. Each is read once per run and written whole after
// every change; the in-memory lists are shared with the pages that hold them.
using IdList = std::shared_ptr<QStringList>;

// Favourite card ids, most recently added first.
IdList favorites();
[[nodiscard]] bool isFavorite(const QString& id);
// Answers the id's new state: true when it is now a favourite.
bool toggleFavorite(const QString& id);
// Raised after every change of the favourites.
Counter& favoritesNotifier();

// Ids of the cards opened recently from the dictionary, most recent first, at most 12.
IdList lookupHistory();
void rememberLookup(const QString& id);
void clearLookupHistory();

// Recent translations, most recent first, at most 10; one per source text.
using TranslationList = std::shared_ptr<QList<api::PastTranslation>>;
TranslationList translationHistory();
void rememberTranslation(const api::PastTranslation& entry);
void clearTranslationHistory();

// The last statistics answer of the server with its course; read from the file at every call.
[[nodiscard]] std::optional<QJsonObject> cachedStats();
void cacheStats(const QJsonObject& stats);

// Forgets the lists held in memory; for tests that start a fresh run.
void resetHistoriesForTests();

} // namespace tovira
