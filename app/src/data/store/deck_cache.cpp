/*
 * Keeps each course's deck of cards in memory and in one JSON file per course, reading a file the
 * first time its course is asked for. readDecksAhead can start those reads on worker threads.
 * Their futures wait in readsAhead until loadCachedDeck or saveDeck takes one, so the result is
 * reported through _noteRead and applied on the interface thread. saveDeck, syncDecks and
 * attachEntry update the cached list along with the file, and deckNotifier is raised when a deck
 * changes.
 */
#include "deck_cache.h"

#include "data/api/endpoints.h"
#include "files.h"
#include "settings.h"

#include <QJsonArray>
#include <algorithm>
#include <future>
#include <system_error>

namespace tovira {

namespace {

QString deckFile(const QString& course) {
    return QStringLiteral("tv_deck_") + course + QStringLiteral(".json");
}

// A deck file's cards, and what reading it found.
struct DeckRead {
    QString path;
    bool exists = false;
    bool decoded = false;
    QList<DeckCard> cards;
};

// Keeps nothing, so it may run on any thread.
DeckRead readDeck(const QString& path) {
    const store::JsonRead json = store::_readJsonAt(path);
    // decoded is true for any JSON value, even one that is not an array, and such a value gives no
    // cards. Elements that are not objects, or that fromJson rejects, are skipped.
    DeckRead read{path, json.exists, json.value.has_value(), {}};
    if (json.value && json.value->isArray()) {
        const QJsonArray elements = json.value->toArray();
        read.cards.reserve(elements.size());
        for (const QJsonValue& element : elements) {
            if (!element.isObject())
                continue;
            if (auto card = DeckCard::fromJson(element.toObject()))
                read.cards.append(std::move(*card));
        }
    }
    return read;
}

// Deck files being read on other threads, by course. Only the interface thread touches it.
std::vector<std::pair<QString, std::future<DeckRead>>>& readsAhead() {
    static std::vector<std::pair<QString, std::future<DeckRead>>> reads;
    return reads;
}

auto findReadAhead(const QString& course) {
    auto& reads = readsAhead();
    return std::find_if(reads.begin(), reads.end(), [&](const auto& read) { return read.first == course; });
}

std::optional<DeckRead> takeReadAhead(const QString& course) {
    const auto it = findReadAhead(course);
    if (it == readsAhead().end())
        return std::nullopt;
    // The entry is erased before waiting. get then blocks until the worker thread has finished the
    // read.
    std::future<DeckRead> pending = std::move(it->second);
    readsAhead().erase(it);
    return pending.get();
}

} // namespace

Deck DeckCache::get(const QString& course) const {
    for (const auto& [name, deck] : m_decks)
        if (name == course)
            return deck;
    return nullptr;
}

// Replacing a deck in place keeps the course at the position where it first entered, and that
// position sets the order attachEntry searches in.
void DeckCache::put(const QString& course, Deck deck) {
    for (auto& [name, existing] : m_decks) {
        if (name == course) {
            existing = std::move(deck);
            return;
        }
    }
    m_decks.emplace_back(course, std::move(deck));
}

DeckCache& deckCache() {
    static DeckCache cache;
    return cache;
}

Counter& deckNotifier() {
    static Counter counter;
    return counter;
}

Deck loadCachedDeck(const QString& course) {
    if (Deck cached = deckCache().get(course))
        return cached;
    auto deck = std::make_shared<QList<DeckCard>>();
    // A name that is not a course code gets an empty deck that is never cached, and no file name
    // is built from it.
    if (!isCourseCode(course))
        return deck;
    std::optional<DeckRead> read = takeReadAhead(course);
    if (!read)
        if (const auto path = store::_file(deckFile(course)))
            read = readDeck(*path);
    // When no file path is available, read stays empty and the course is cached with an empty
    // deck.
    if (read) {
        store::_noteRead(read->path, read->exists, read->decoded);
        *deck = std::move(read->cards);
    }
    deckCache().put(course, deck);
    if (!deck->isEmpty())
        deckNotifier().raise();
    return deck;
}

void readDecksAhead(const QStringList& courses) {
    for (const QString& course : courses) {
        if (findReadAhead(course) != readsAhead().end() || !isCourseCode(course) || deckCache().get(course))
            continue;
        const auto path = store::_file(deckFile(course));
        if (!path)
            continue;
        // std::async throws std::system_error when it cannot start a thread. The courses left over
        // are then read synchronously by loadCachedDeck.
        try {
            readsAhead().emplace_back(course, std::async(std::launch::async, readDeck, *path));
        } catch (const std::system_error&) {
            return; // no thread to spare: each deck is read when first asked for
        }
    }
}

void saveDeck(const QString& course, Deck cards) {
    if (!isCourseCode(course))
        return;
    // A read of the older file still under way ends first: the write keeps a damaged one aside.
    if (const auto read = takeReadAhead(course))
        store::_noteRead(read->path, read->exists, read->decoded);
    QList<OrderedObject> objects;
    objects.reserve(cards->size());
    for (const DeckCard& card : *cards)
        objects.append(card.toJson());
    // The cache is updated before the notice is raised, so listeners already find the new list.
    deckCache().put(course, std::move(cards));
    deckNotifier().raise();
    store::_writeText(deckFile(course), jsonArrayText(objects));
}

QCoro::Task<int> syncDecks() {
    const QStringList courses = settings().courses;
    int fetched = 0;
    for (const QString& course : courses) {
        try {
            QList<DeckCard> cards = co_await api::fetchDeck(course);
            ++fetched;
            // An empty fetched deck does not replace the saved one, but it still counts as
            // fetched.
            if (!cards.isEmpty())
                saveDeck(course, std::make_shared<QList<DeckCard>>(std::move(cards)));
        } catch (const std::exception&) {
            // When a fetch fails, the course's cached deck is still loaded into memory from its
            // file.
            loadCachedDeck(course);
        }
    }
    co_return fetched;
}

std::optional<DeckCard> attachEntry(const QString& id, const api::Entry& entry) {
    for (const auto& [course, deck] : deckCache().entries()) {
        for (qsizetype i = 0; i < deck->size(); ++i) {
            if (deck->at(i).id != id)
                continue;
            (*deck)[i] = deck->at(i).withEntry(entry);
            const DeckCard updated = deck->at(i);
            saveDeck(course, deck);
            return updated;
        }
    }
    return std::nullopt;
}

} // namespace tovira
