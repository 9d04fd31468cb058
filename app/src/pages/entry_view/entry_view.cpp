/*
 * Holds the one card shown in the entry sheet and fills in what it lacks through background
 * coroutines. show() resets all per-card state and raises m_generation. It then starts the article
 * fetch (when the card has no article or the interface is Russian), the conjugation fetch (for
 * verbs only) and the summaries fetch. Each coroutine records the generation before awaiting. It
 * drops its answer if the view was destroyed or another card has since been shown; otherwise it
 * stores the answer and calls _settle(). The getters derive everything from m_card and the loaded
 * state, mostly through entry_sections.
 */
#include "entry_view.h"

#include "data/api/api_exception.h"
#include "data/api/endpoints.h"
#include "data/detached.h"
#include "data/l10n/l10n.h"
#include "data/store/deck_cache.h"
#include "data/store/histories.h"
#include "data/store/settings.h"
#include "entry_sections.h"
#include "platform/open_url.h"
#include "platform/photo_picker.h"
#include "platform/plugin_registry.h"
#include "platform/share_sheet.h"
#include "services/audio/audio.h"
#include "services/photo/vision.h"
#include "widgets/banner/banners.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace tovira {

namespace {

// Compared with the interface setting, and also sent as the article language.
const QString kRu = QStringLiteral("ru");

// The language code is upper-cased for the label, so "pt" shows as "PT".
QVariantMap summaryRow(const api::WikiEntry& entry) {
    return {{QStringLiteral("lang"), entry.lang.toUpper()},
            {QStringLiteral("title"), entry.title},
            {QStringLiteral("extract"), entry.extract},
            {QStringLiteral("url"), entry.url}};
}

} // namespace

EntryView::EntryView(QObject* parent)
    : QObject(parent) {}

QVariant EntryView::cardValue() const {
    return m_card ? QVariant::fromValue(*m_card) : QVariant();
}

// A variant that does not hold a DeckCard is ignored, and the current card stays.
void EntryView::setCard(const QVariant& card) {
    if (card.canConvert<DeckCard>())
        show(card.value<DeckCard>());
}

void EntryView::show(const DeckCard& card) {
    // Raised before any state changes, so answers still arriving for the previous card fail their
    // generation check.
    ++m_generation;
    m_card = card;
    m_loading = false;
    m_message.reset();
    m_conjugation.reset();
    m_tenseGroup = QStringLiteral("Present");
    m_summariesLoaded = false;
    m_ptSummary.reset();
    m_enSummary.reset();
    m_favourite = isFavorite(card.id);
    m_picture = vision::cardImage(card.id);
    Q_EMIT changed();

    // A card that already has an article is fetched again under a Russian interface, because the
    // stored article is the English-explained one.
    if (!card.entry || settings().ui == kRu)
        retry();
    // The test is a case-insensitive prefix, so any part of speech starting with "verb" qualifies.
    // The conjugation is asked for under verbOf(term), not the raw term.
    if (card.pos && card.pos->toLower().startsWith(QLatin1String("verb")))
        detached(
            lcDictionary,
            [self = QPointer<EntryView>(this), verb = entry_sections::verbOf(card.term)]() -> QCoro::Task<> {
                if (self)
                    co_await self->_loadConjugation(verb);
            });
    detached(lcDictionary, [self = QPointer<EntryView>(this), id = card.id]() -> QCoro::Task<> {
        if (self)
            co_await self->_loadSummaries(id);
    });
}

QString EntryView::term() const {
    return m_card ? m_card->term : QString();
}

QString EntryView::translation() const {
    if (!m_card)
        return {};
    // English-course cards show trans as it is; every other course goes through l10n::gloss.
    return m_card->course == QLatin1String("en") ? m_card->trans
                                                 : l10n::gloss(m_card->trans, m_card->transRu);
}

QString EntryView::secondLine() const {
    if (!m_card || m_card->course != QLatin1String("en"))
        return {};
    return l10n::enSecondLine(m_card->transPt, m_card->transRu).value_or(QString());
}

QString EntryView::note() const {
    return m_card ? m_card->note.value_or(QString()) : QString();
}

QString EntryView::example() const {
    return m_card ? m_card->exT.value_or(QString()) : QString();
}

QString EntryView::exampleTranslation() const {
    return m_card ? m_card->exTrans.value_or(QString()) : QString();
}

QVariantList EntryView::chips() const {
    return m_card ? entry_sections::chips(*m_card) : QVariantList();
}

bool EntryView::hasAudio() const {
    return m_card && m_card->audioUrl();
}

QUrl EntryView::picture() const {
    if (!m_picture)
        return {};
    // The v=revision query makes the URL change when a new picture replaces the file at the same
    // path, e.g. "?v=3" after three attachments.
    QUrl url = QUrl::fromLocalFile(*m_picture);
    url.setQuery(QStringLiteral("v=%1").arg(m_pictureRevision));
    return url;
}

QVariantList EntryView::meanings() const {
    return hasArticle() ? entry_sections::meanings(*m_card->entry) : QVariantList();
}

QStringList EntryView::synonyms() const {
    return hasArticle() ? m_card->entry->synonyms : QStringList();
}

QVariantList EntryView::collocations() const {
    return hasArticle() ? entry_sections::collocations(*m_card->entry) : QVariantList();
}

QString EntryView::grammar() const {
    return hasArticle() ? m_card->entry->grammar.value_or(QString()) : QString();
}

QString EntryView::participleLine() const {
    if (!m_conjugation)
        return {};
    return QStringLiteral("particípio ") + m_conjugation->participio + QStringLiteral(" · gerúndio ") +
           m_conjugation->gerundio;
}

QStringList EntryView::tenseGroups() const {
    return entry_sections::tenseGroups();
}

// A loaded conjugation takes precedence over the article's own forms; with neither, the list is
// empty.
QVariantList EntryView::conjTables() const {
    if (m_conjugation)
        return entry_sections::groupTables(*m_conjugation, m_tenseGroup);
    return hasArticle() ? entry_sections::articleTables(*m_card->entry) : QVariantList();
}

QVariantList EntryView::corpus() const {
    return hasArticle() ? entry_sections::corpus(*m_card->entry) : QVariantList();
}

QVariantList EntryView::literature() const {
    return hasArticle() ? entry_sections::literature(*m_card->entry) : QVariantList();
}

QVariantList EntryView::summaries() const {
    QVariantList rows;
    // The list stays empty until the request ends, even if it ended in failure. After that,
    // Portuguese comes before English, and an absent side is skipped.
    if (!m_summariesLoaded)
        return rows;
    for (const auto& summary : {m_ptSummary, m_enSummary})
        if (summary)
            rows.append(summaryRow(*summary));
    return rows;
}

void EntryView::selectTenseGroup(const QString& group) {
    // An unknown group or the current one changes nothing and emits nothing.
    if (!entry_sections::tenseGroups().contains(group) || group == m_tenseGroup)
        return;
    m_tenseGroup = group;
    Q_EMIT changed();
}

void EntryView::playAudio(bool slow) {
    // With no card or no audio URL this does nothing. The URL is copied into the coroutine, so it
    // does not depend on the card staying shown.
    if (const auto url = m_card ? m_card->audioUrl() : std::nullopt)
        detached(lcAudio, [url = *url, slow]() -> QCoro::Task<> { co_await audio::playAudio(url, slow); });
}

void EntryView::toggleFavourite() {
    if (!m_card)
        return;
    // The mark is taken from what toggleFavorite returns, not flipped locally.
    m_favourite = toggleFavorite(m_card->id);
    Q_EMIT changed();
}

void EntryView::copy() {
    if (!m_card)
        return;
    QGuiApplication::clipboard()->setText(entry_sections::copyText(*m_card));
    Banners::instance().show(l10n::t(QStringLiteral("Copied")), 1000);
}

void EntryView::share() {
    if (!m_card)
        return;
    // If no share sheet plugin is registered, nothing happens.
    if (auto* sheet =
            PluginRegistry::instance().get<ShareSheet>(QString::fromLatin1(plugin_names::shareSheet)))
        sheet->share(entry_sections::shareText(*m_card));
}

void EntryView::retry() {
    if (!m_card)
        return;
    detached(lcDictionary, [self = QPointer<EntryView>(this)]() -> QCoro::Task<> {
        if (self)
            co_await self->_loadArticle();
    });
}

void EntryView::attachPicture(bool camera) {
    if (!m_card)
        return;
    detached(lcDictionary, [self = QPointer<EntryView>(this), camera]() -> QCoro::Task<> {
        if (self)
            co_await self->_attach(camera);
    });
}

void EntryView::removePicture() {
    if (!m_card)
        return;
    vision::removeCardImage(m_card->id);
    m_picture.reset();
    Q_EMIT changed();
}

void EntryView::openSummary(const QUrl& url) {
    // Only http and https links are opened; any other scheme is ignored.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        openUrl(url);
}

// changed comes first, so views have the new state by the time settled fires.
void EntryView::_settle() {
    Q_EMIT changed();
    Q_EMIT settled();
}

QCoro::Task<> EntryView::_loadArticle() {
    QPointer<EntryView> self(this);
    const quint64 generation = m_generation;
    // A copy taken before the await, so the request and attachEntry use this card even if m_card
    // changes meanwhile.
    const DeckCard shown = *m_card;
    m_loading = true;
    m_message.reset();
    Q_EMIT changed();
    const bool russian = settings().ui == kRu;
    std::optional<api::Entry> article;
    std::optional<QString> failure;
    try {
        article = co_await api::fetchEntry(shown.id, russian ? kRu : QStringLiteral("en"));
    } catch (const api::ApiException& error) {
        // Status 0 counts as no connection; any other status shows the server's message.
        failure = error.status() == 0
                      ? QStringLiteral("No connection — the article needs one the first time.")
                      : error.message();
    } catch (const std::exception& error) {
        // A malformed answer: said as it is, so the spinner never stays.
        failure = QString::fromUtf8(error.what());
    }
    // self must be checked before any member is touched, since the view may have been destroyed
    // during the await.
    if (!self || generation != m_generation)
        co_return;
    // An empty article is reported like a failure, with a fixed message and loading cleared.
    if (failure || !article || article->isEmpty()) {
        m_loading = false;
        m_message = failure.value_or(QStringLiteral("Nothing to add for this one."));
        _settle();
        co_return;
    }
    // Russian articles are shown but never kept: the deck holds the English-explained one.
    const std::optional<DeckCard> updated = russian ? std::nullopt : attachEntry(shown.id, *article);
    // The deck's updated card is preferred. When there is none (always the case for Russian), the
    // article is attached to the shown card only.
    m_card = updated ? *updated : m_card->withEntry(*article);
    m_loading = false;
    _settle();
}

QCoro::Task<> EntryView::_loadConjugation(QString verb) {
    QPointer<EntryView> self(this);
    const quint64 generation = m_generation;
    std::optional<api::Conjugation> conjugation;
    try {
        conjugation = co_await api::fetchConjugation(verb);
    } catch (const std::exception&) {
        // Any failure just leaves no conjugation, and _settle() still runs so a waiter learns the
        // step ended.
        conjugation.reset();
    }
    if (!self || generation != m_generation)
        co_return;
    if (conjugation)
        m_conjugation = std::move(conjugation);
    _settle();
}

QCoro::Task<> EntryView::_loadSummaries(QString id) {
    QPointer<EntryView> self(this);
    const quint64 generation = m_generation;
    api::WikiPair pair;
    try {
        pair = co_await api::fetchWiki(id);
    } catch (const std::exception&) {
        // On failure both summaries stay empty, but loaded is still set, so the section shows
        // nothing instead of waiting forever.
        pair = {};
    }
    if (!self || generation != m_generation)
        co_return;
    m_ptSummary = pair.pt;
    m_enSummary = pair.en;
    m_summariesLoaded = true;
    _settle();
}

QCoro::Task<> EntryView::_attach(bool camera) {
    QPointer<EntryView> self(this);
    const quint64 generation = m_generation;
    // The id is taken before the picker is awaited, so the file is saved for the card that asked.
    const QString id = m_card->id;
    std::optional<QString> failure;
    try {
        const std::optional<QString> picked = co_await vision::pickPhoto(camera);
        if (!picked) {
            // A cancelled pick emits only settled, since nothing changed, and does so without a
            // generation check.
            if (self)
                Q_EMIT settled();
            co_return;
        }
        // The file is saved even if another card is now shown; only the view update is skipped
        // then.
        const std::optional<QString> saved = vision::saveCardImage(id, *picked);
        if (self && generation == m_generation) {
            m_picture = saved;
            ++m_pictureRevision;
            _settle();
        }
        co_return;
    } catch (const PhotoPickError& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // The banner is shown only while the same card is still on screen.
    if (self && generation == m_generation) {
        Banners::instance().show(QStringLiteral("Could not attach: ") + *failure);
        Q_EMIT settled();
    }
}

} // namespace tovira
