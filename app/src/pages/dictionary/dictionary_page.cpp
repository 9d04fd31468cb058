/*
 * Backs the dictionary page. It keeps a DeckIndex of the current course's cached deck and ranks it
 * into the CardListModel whenever the query, unit, tag or favourites filter changes. When nothing
 * local matches, it asks the server, then the offline dictionary, for suggestions. _redraw is the
 * one path from state to view: it recomputes rows and the empty state and may start a suggestion
 * search. _reindex rebuilds the index and chips after a deck or course change, and
 * m_suggestionCounter drops results meant for an older query or course.
 */
#include "dictionary_page.h"

#include "data/api/endpoints.h"
#include "data/detached.h"
#include "data/inbox/inbox.h"
#include "data/l10n/l10n.h"
#include "data/offline_dict/offline_dict.h"
#include "data/store/settings.h"
#include "services/audio/audio.h"
#include "widgets/banner/banners.h"

#include <QSet>

namespace tovira {

namespace {

const QString kEn = QStringLiteral("en");
const QString kSeparator = QStringLiteral("  ·  ");

QString suggestionLine(const api::LexHit& hit, const QString& course) {
    // Courses other than English show the localized gloss.
    if (course != kEn)
        return l10n::gloss(hit.trans, hit.transRu);
    QStringList parts;
    // English course: with a "ru" interface and a non-empty transRu, the line is the flagged
    // Russian text, the separator, then trans. Otherwise the Portuguese text comes first when
    // present.
    if (settings().ui == QLatin1String("ru") && hit.transRu && !hit.transRu->isEmpty())
        parts.append(QStringLiteral("🇷🇺 ") + *hit.transRu);
    else if (hit.transPt && !hit.transPt->isEmpty())
        parts.append(QStringLiteral("🇵🇹 ") + *hit.transPt);
    parts.append(hit.trans);
    return parts.join(kSeparator);
}

QString recentLine(const DeckCard& card) {
    if (card.course != kEn)
        return l10n::gloss(card.trans, card.transRu);
    const std::optional<QString> second = l10n::enSecondLine(card.transPt, card.transRu);
    // Without a second language the line is trans alone.
    return second ? card.trans + kSeparator + *second : card.trans;
}

} // namespace

DictionaryPage::DictionaryPage(QObject* parent)
    : QObject(parent)
    , m_dict(&OfflineDict::instance())
    , m_course(settings().primaryCourse())
    , m_favourites(favorites())
    , m_recent(lookupHistory()) {
    connect(&favoritesNotifier(), &Counter::changed, this, [this] {
        m_favourites = favorites();
        // The chip that turns the filter off is gone with the last favourite.
        if (m_favourites->isEmpty())
            m_favouritesOnly = false;
        _redraw();
    });
    connect(&deckNotifier(), &Counter::changed, this, [this] {
        // Rows are places into the indexed deck, so the index is rebuilt before redrawing.
        _reindex();
        _redraw();
    });
    connect(&settingsNotifier(), &SettingsNotifier::changed, this, [this] {
        // A course taken out of the settings leaves no chip to come back by.
        if (!settings().courses.contains(m_course))
            selectCourse(settings().primaryCourse());
        else
            _redraw();
    });
    connect(&inbox::dictTagRequest(), &InboxValue::changed, this, &DictionaryPage::_onTagRequest);
    // The cached deck is loaded before _reindex reads it. A tag request that arrived before the
    // page existed is handled last.
    loadCachedDeck(m_course);
    _reindex();
    _redraw();
    _onTagRequest();
}

QStringList DictionaryPage::courses() const {
    return settings().courses;
}

QVariantList DictionaryPage::recent() const {
    QVariantList rows;
    const Deck deck = m_index.deck();
    if (!deck)
        return rows;
    // Recent rows follow the history order; ids missing from the current deck are skipped.
    for (const QString& id : *m_recent) {
        const auto card =
            std::find_if(deck->cbegin(), deck->cend(), [&id](const DeckCard& c) { return c.id == id; });
        if (card != deck->cend())
            rows.append(QVariantMap{{QStringLiteral("id"), card->id},
                                    {QStringLiteral("term"), card->term},
                                    {QStringLiteral("line"), recentLine(*card)}});
    }
    return rows;
}

QVariantList DictionaryPage::suggestionRows() const {
    QVariantList rows;
    for (const api::LexHit& hit : m_suggestions)
        rows.append(QVariantMap{{QStringLiteral("term"), hit.term},
                                {QStringLiteral("gender"), hit.gender.value_or(QString())},
                                {QStringLiteral("pos"), hit.pos.value_or(QString())},
                                {QStringLiteral("line"), suggestionLine(hit, m_course)}});
    return rows;
}

void DictionaryPage::setQuery(const QString& query) {
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    _redraw();
}

void DictionaryPage::selectUnit(const QString& unit) {
    // An empty string clears the unit. The tag is reset because the tag chips depend on the unit.
    m_unit = unit.isEmpty() ? std::nullopt : std::optional<QString>(unit);
    m_tag.reset();
    _rebuildChips();
    _redraw();
}

void DictionaryPage::selectTag(const QString& tag) {
    // Choosing the selected tag again clears it.
    if (m_tag == tag)
        m_tag.reset();
    else
        m_tag = tag;
    _redraw();
}

void DictionaryPage::toggleFavouritesOnly() {
    m_favouritesOnly = !m_favouritesOnly;
    _redraw();
}

void DictionaryPage::selectCourse(const QString& course) {
    // An unknown code is ignored; a new course drops the unit and any suggestions from the old
    // course.
    if (!isCourseCode(course))
        return;
    loadCachedDeck(course);
    m_course = course;
    m_unit.reset();
    _forgetSuggestions();
    _reindex();
    _redraw();
}

void DictionaryPage::openCard(int row) {
    if (const DeckCard* card = m_cards.cardAt(row))
        _open(*card);
}

void DictionaryPage::openRecent(const QString& id) {
    const Deck deck = m_index.deck();
    if (!deck)
        return;
    const auto card =
        std::find_if(deck->cbegin(), deck->cend(), [&id](const DeckCard& c) { return c.id == id; });
    if (card != deck->cend())
        _open(*card);
}

void DictionaryPage::clearRecent() {
    clearLookupHistory();
    m_recent = lookupHistory();
    Q_EMIT changed();
}

void DictionaryPage::openSuggestion(int index) {
    if (index >= 0 && index < m_suggestions.size())
        lookUp(m_suggestions.at(index).term);
}

void DictionaryPage::lookUp(const QString& word) {
    // Ignored while a lookup runs or when the word is blank.
    if (m_busy || word.trimmed().isEmpty())
        return;
    detached(lcDictionary, [self = QPointer<DictionaryPage>(this), word]() -> QCoro::Task<> {
        if (self)
            co_await self->_lookUp(word);
    });
}

void DictionaryPage::playAudio(int row) {
    const DeckCard* card = m_cards.cardAt(row);
    // Plays only when the row has a card and that card has an audio URL.
    if (const auto url = card ? card->audioUrl() : std::nullopt)
        detached(lcAudio, [url = *url]() -> QCoro::Task<> { co_await audio::playAudio(url); });
}

void DictionaryPage::_open(const DeckCard& card) {
    // The card is copied, so the emitted entry does not depend on the reference after the history
    // changes.
    const DeckCard shown = card;
    rememberLookup(shown.id);
    m_recent = lookupHistory();
    Q_EMIT changed();
    Q_EMIT entryRequested(QVariant::fromValue(shown));
}

void DictionaryPage::_onTagRequest() {
    const QVariant request = inbox::dictTagRequest().value();
    // A null request does nothing. A request is cleared before use, so it is handled once.
    if (request.isNull())
        return;
    inbox::dictTagRequest().clear();
    const QString tag = request.toString();
    QSet<QString> units;
    // The tag picks a Portuguese unit of the same name, or its plural with "s". Example: tag
    // "animal" with a unit "animals" selects "animals".
    for (const DeckCard& card : *loadCachedDeck(QStringLiteral("pt")))
        if (card.unit)
            units.insert(*card.unit);
    if (units.contains(tag))
        m_unit = tag;
    else if (units.contains(tag + u's'))
        m_unit = tag + u's';
    else
        m_unit.reset();
    // The request always lands in Portuguese, with the query cleared, so the tag filter alone
    // decides the rows.
    m_course = QStringLiteral("pt");
    _forgetSuggestions();
    m_tag = tag;
    m_query.clear();
    Q_EMIT queryChanged();
    _reindex();
    _redraw();
}

void DictionaryPage::_forgetSuggestions() {
    // They may be another course's; so may a search still on its way.
    ++m_suggestionCounter;
    m_pendingSuggestion.reset();
    m_suggestions.clear();
    m_suggestionQuery.clear();
}

void DictionaryPage::_reindex() {
    const Deck deck = deckCache().get(m_course);
    // A missing deck becomes an empty list, so _rebuildChips can dereference it.
    m_index = dictionary::DeckIndex(deck ? deck : std::make_shared<QList<DeckCard>>());
    _rebuildChips();
}

void DictionaryPage::_rebuildChips() {
    const QList<DeckCard>& deck = *m_index.deck();
    m_units = dictionary::unitChips(deck, m_course);
    m_tags = dictionary::tagChips(deck, m_unit);
}

void DictionaryPage::_redraw() {
    dictionary::Filters filters{m_unit, m_tag, std::nullopt};
    // The favourites filter passes the favourite ids as the only cards kept.
    if (m_favouritesOnly)
        filters.only = *m_favourites;
    m_cards.setCards(m_index.deck(), dictionary::cardsInView(m_index, filters, m_query));
    m_emptyState = _chooseEmptyState();
    Q_EMIT changed();
    // Started after the state is set: a search that needs no server ends before this returns and
    // redraws again.
    const QString text = m_query.trimmed();
    // A search starts only in the searching state and not again for text already pending.
    // _suggest's own redraw then finds a different state.
    if (m_emptyState == QLatin1String("searching") && m_pendingSuggestion != text)
        detached(lcDictionary, [self = QPointer<DictionaryPage>(this), text]() -> QCoro::Task<> {
            if (self)
                co_await self->_suggest(text);
        });
}

QString DictionaryPage::_chooseEmptyState() const {
    // Order of states. Example: a typed query with no local match, no lookup running and
    // suggestions for older text gives "searching".
    if (m_cards.rowCount() > 0)
        return {};
    if (m_index.size() == 0)
        return QStringLiteral("unsynced");
    const QString text = m_query.trimmed();
    if (text.isEmpty())
        return QStringLiteral("nothing");
    if (m_busy)
        return QStringLiteral("busy");
    if (m_suggestionQuery != text)
        return QStringLiteral("searching");
    return m_suggestions.isEmpty() ? QStringLiteral("notFound") : QStringLiteral("suggestions");
}

QCoro::Task<> DictionaryPage::_suggest(QString text) {
    QPointer<DictionaryPage> self(this);
    // The ticket also moves in _forgetSuggestions, so a search still in flight across a course
    // change is dropped.
    const quint64 ticket = ++m_suggestionCounter;
    m_pendingSuggestion = text;
    const QString course = m_course;
    QList<api::LexHit> hits;
    bool failed = false;
    try {
        hits = co_await api::searchLexicon(text, course);
    } catch (const std::exception&) {
        failed = true;
    }
    bool offline = false;
    // The offline dictionary is tried only after the server failed; offline is true only when it
    // gave hits.
    if (failed && self && m_dict) {
        QPointer<OfflineDict> dict = m_dict;
        hits = co_await dict->search(text, course);
        offline = !hits.isEmpty();
    }
    if (!self || ticket != m_suggestionCounter)
        co_return;
    m_pendingSuggestion.reset();
    m_suggestions = hits;
    m_suggestionQuery = text;
    m_offline = offline;
    _redraw();
}

QCoro::Task<> DictionaryPage::_lookUp(QString word) {
    QPointer<DictionaryPage> self(this);
    // Busy shows the "busy" empty state and blocks further lookups until the answer is back.
    m_busy = true;
    _redraw();
    std::optional<DeckCard> card;
    try {
        card = co_await api::lookupWord(word);
    } catch (const std::exception&) {
        card.reset();
    }
    if (!self)
        co_return;
    m_busy = false;
    _redraw();
    // The entry or the banner shows only while the page is on screen; lookupFinished is emitted
    // either way.
    if (m_shown) {
        if (card)
            _open(*card);
        else
            Banners::instance().show(QStringLiteral("No entry for «%1».").arg(word));
    }
    Q_EMIT lookupFinished();
}

} // namespace tovira
