#include "deck_cache.h"

#include "data/api/endpoints.h"
#include "files.h"
#include "settings.h"

#include <QJsonArray>

namespace tovira {

namespace {

QString deckFile(const QString& course) {
    return QStringLiteral("tv_deck_") + course + QStringLiteral(".json");
}

} // namespace

Deck DeckCache::get(const QString& course) const {
    for (const auto& [name, deck] : m_decks)
        if (name == course)
            return deck;
    return nullptr;
}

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
    if (!isCourseCode(course))
        return deck;
    if (const auto value = store::_readJson(deckFile(course)); value && value->isArray()) {
        for (const QJsonValue& element : value->toArray()) {
            if (!element.isObject())
                continue;
            if (auto card = DeckCard::fromJson(element.toObject()))
                deck->append(std::move(*card));
        }
    }
    deckCache().put(course, deck);
    if (!deck->isEmpty())
        deckNotifier().raise();
    return deck;
}

void saveDeck(const QString& course, Deck cards) {
    if (!isCourseCode(course))
        return;
    QList<OrderedObject> objects;
    objects.reserve(cards->size());
    for (const DeckCard& card : *cards)
        objects.append(card.toJson());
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
            if (!cards.isEmpty())
                saveDeck(course, std::make_shared<QList<DeckCard>>(std::move(cards)));
        } catch (const std::exception&) {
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
