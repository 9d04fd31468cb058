/*
 * Drives the flashcard page, read by QML through changed(). _load fetches the next card, falling
 * back to the cached deck when the server fails for any reason other than unpairing, then picks
 * how to ask it and builds the quiz options. The user either reveals and grades, or chooses an
 * option, and _answer submits or queues the grade. Public actions start detached coroutines
 * holding a QPointer, and m_loadGeneration makes a load overtaken by a newer one drop its result.
 * Pairing, settings, refused answers and the retry queue emptying reach the page through the
 * signals connected in the constructor.
 */
#include "card_page.h"

#include "data/api/api_exception.h"
#include "data/api/endpoints.h"
#include "data/detached.h"
#include "data/store/answer_queue.h"
#include "data/store/deck_cache.h"
#include "data/store/device_token.h"
#include "data/store/review_schedule.h"
#include "data/store/settings.h"
#include "main/answer_retry.h"
#include "services/audio/audio.h"
#include "services/notify/notify.h"
#include "widgets/banner/banners.h"

#include <QPointer>

namespace tovira {

namespace {

// 1 gives the singular text; 0 or 3 give, for example, "3 answers were refused by the server".
QString refusedText(int count) {
    if (count == 1)
        return QStringLiteral("1 answer was refused by the server");
    return QStringLiteral("%1 answers were refused by the server").arg(count);
}

} // namespace

CardPage::CardPage(QObject* parent)
    : QObject(parent)
    , m_course(settings().primaryCourse()) {
    connect(&pairedNotifier(), &Counter::changed, this, &CardPage::_onPairing);
    connect(&refusalNotifier(), &RefusalNotifier::refused, this,
            [](int count) { Banners::instance().show(refusedText(count)); });
    connect(&settingsNotifier(), &SettingsNotifier::changed, this, &CardPage::_onSettings);
    connect(&AnswerRetry::instance(), &AnswerRetry::queueEmptied, this, &CardPage::_onQueueEmptied);
    // m_loading starts true, so the page shows loading until this first load finishes.
    load();
}

QStringList CardPage::courses() const {
    return settings().courses;
}

bool CardPage::showQuiz() const {
    // buildOptions returns the card alone when the deck is small; with a single option, the flip
    // controls show even in quiz mode.
    return settings().quizMode && m_options.size() > 1;
}

bool CardPage::canGrade() const {
    // m_chosen is set when a quiz tile answered the card, which already graded it, so no grade
    // buttons follow.
    return !m_loading && m_revealed && !m_graded && !m_chosen;
}

QString CardPage::instruction() const {
    switch (m_kind) {
    case cards::Kind::Recall:
        return QStringLiteral("How do you say it?");
    case cards::Kind::Listen:
        return QStringLiteral("Listen and choose the meaning");
    case cards::Kind::Recognise:
        break;
    }
    return QStringLiteral("What does it mean?");
}

bool CardPage::signIsSpeaker() const {
    return m_kind == cards::Kind::Listen && !m_revealed;
}

QString CardPage::sign() const {
    if (!m_card)
        return {};
    if (signIsSpeaker())
        return QStringLiteral("🔊");
    // Recall shows the translation; Recognise, and Listen once revealed, show the term.
    return m_kind == cards::Kind::Recall ? m_card->trans : m_card->term;
}

QString CardPage::posLine() const {
    // The part of speech stays hidden on Listen cards even after the reveal; a gender shows only
    // joined after a part of speech.
    if (!m_card || !m_card->pos || m_kind == cards::Kind::Listen)
        return {};
    return m_card->gender ? *m_card->pos + QStringLiteral(" · ") + *m_card->gender : *m_card->pos;
}

bool CardPage::hasAudio() const {
    return m_card && m_card->audioUrl();
}
bool CardPage::canListen() const {
    // On Recall cards the audio would say the asked term, so it plays only after the reveal.
    return hasAudio() && (m_kind != cards::Kind::Recall || m_revealed);
}
bool CardPage::hasEntry() const {
    return m_card && m_card->entry;
}
QVariant CardPage::entryCard() const {
    return m_card ? QVariant::fromValue(*m_card) : QVariant();
}
QString CardPage::term() const {
    return m_card ? m_card->term : QString();
}
QString CardPage::trans() const {
    return m_card ? m_card->trans : QString();
}
QString CardPage::note() const {
    return m_card ? m_card->note.value_or(QString()) : QString();
}
QString CardPage::example() const {
    return m_card ? m_card->exT.value_or(QString()) : QString();
}
QString CardPage::exampleTranslation() const {
    return m_card ? m_card->exTrans.value_or(QString()) : QString();
}

QStringList CardPage::optionLabels() const {
    QStringList labels;
    for (const DeckCard& option : m_options)
        labels.append(m_kind == cards::Kind::Recall ? option.term : option.trans);
    return labels;
}

QStringList CardPage::optionStates() const {
    QStringList states;
    for (const DeckCard& option : m_options) {
        // Before the reveal every option is idle. After it, the card's own option is right, the
        // chosen one wrong, and the rest dim: with the card first and the third option chosen, the
        // states are right, dim, wrong, dim.
        if (!m_revealed)
            states.append(QStringLiteral("idle"));
        else if (m_card && option.id == m_card->id)
            states.append(QStringLiteral("right"));
        else if (m_chosen && option.id == m_chosen->id)
            states.append(QStringLiteral("wrong"));
        else
            states.append(QStringLiteral("dim"));
    }
    return states;
}

void CardPage::load() {
    detached(lcCards, [self = QPointer<CardPage>(this)]() -> QCoro::Task<> {
        if (self)
            co_await self->_load();
    });
}

void CardPage::refresh() {
    detached(lcCards, [self = QPointer<CardPage>(this)]() -> QCoro::Task<> {
        if (self)
            co_await self->_refresh();
    });
}

void CardPage::selectCourse(const QString& course) {
    // changed() is emitted before the load, so the chips follow the choice at once.
    m_course = course;
    Q_EMIT changed();
    load();
}

void CardPage::chooseOption(int index) {
    // Ignored while loading, after the reveal (one answer per card) or out of range; the card's
    // own option grades Good, any other grades Again.
    if (m_loading || m_revealed || !m_card || index < 0 || index >= m_options.size())
        return;
    const DeckCard option = m_options.at(index);
    _startAnswer(option.id == m_card->id ? Good : Again, option);
}

void CardPage::showAnswer() {
    if (m_loading || !m_card || m_revealed)
        return;
    m_revealed = true;
    Q_EMIT changed();
}

void CardPage::grade(int grade) {
    // Only 1 to 4 are taken. m_graded is set before the send starts, so a second tap cannot send
    // the card twice.
    if (!canGrade() || grade < Again || grade > Easy)
        return;
    m_graded = true;
    _startAnswer(grade, std::nullopt);
}

void CardPage::playAudio() {
    if (!canListen())
        return;
    // The address is captured by value, so playback does not depend on the page lasting.
    if (const auto url = m_card->audioUrl())
        detached(lcAudio, [url = *url]() -> QCoro::Task<> { co_await audio::playAudio(url); });
}

void CardPage::_onQueueEmptied() {
    // Only a page shown as offline changes, so no needless changed() is emitted.
    if (!m_offline)
        return;
    m_offline = false;
    Q_EMIT changed();
}

void CardPage::_onSettings() {
    // A course taken out of the settings leaves no chip to come back by: the primary one follows.
    if (!settings().courses.contains(m_course))
        selectCourse(settings().primaryCourse());
    else
        Q_EMIT changed();
}

void CardPage::_onPairing() {
    m_course = settings().primaryCourse();
    load();
}

QCoro::Task<> CardPage::_load() {
    QPointer<CardPage> self(this);
    // Each load takes a new number and checks it after every wait. For example, a course chosen
    // during a fetch raises the number from 1 to 2, so load 1 sees it is stale and drops its card.
    const quint64 generation = ++m_loadGeneration;
    m_loading = true;
    // Reset before the first wait, so the page shows loading with nothing revealed or chosen.
    m_chosen.reset();
    m_revealed = false;
    m_graded = false;
    Q_EMIT changed();

    const std::optional<QString> token = co_await deviceToken();
    if (!self || generation != m_loadGeneration)
        co_return;
    // An unpaired device leaves m_loading true; there is no card to show.
    if (!isPaired(token)) {
        m_paired = false;
        Q_EMIT changed();
        co_return;
    }

    // Copied, so the fetch and the offline fallback both use the course asked for, even if
    // m_course changes meanwhile.
    const QString course = m_course;
    api::NextCard next;
    bool offline = false;
    try {
        next = co_await api::fetchNext(course);
    } catch (const api::ApiException& error) {
        if (error.isUnpaired()) {
            if (self && generation == m_loadGeneration) {
                m_paired = false;
                Q_EMIT changed();
            }
            co_return;
        }
        // Any other API error shows a card picked from the cached deck, never marked new.
        next = {nextCardOffline(course), false};
        offline = true;
    }
    if (!self || generation != m_loadGeneration)
        co_return;

    m_loading = false;
    m_paired = true;
    m_offline = offline;
    m_card = next.card;
    m_isNew = next.card && next.isNew;
    if (m_card) {
        // The kind and options are chosen once per load, so they stay fixed while the card is
        // answered.
        m_kind = cards::pickKind(*m_card, m_isNew, m_random);
        m_options = _buildOptions(*m_card);
    } else {
        m_options.clear();
    }
    Q_EMIT changed();
    if (const auto url = m_card ? m_card->audioUrl() : std::nullopt)
        detached(lcAudio,
                 [urls = QStringList{*url}]() -> QCoro::Task<> { co_await audio::prefetchAudio(urls); });
}

QCoro::Task<> CardPage::_refresh() {
    QPointer<CardPage> self(this);
    // No new number is taken here; the saved number and reveal state tell whether the user moved
    // on during the sync.
    const quint64 generation = m_loadGeneration;
    const bool revealed = m_revealed;
    co_await syncDecks();
    if (!self)
        co_return;
    // The sync can take long offline: a card the user has moved on to, or has begun to answer,
    // in the meantime stays.
    if (generation == m_loadGeneration && revealed == m_revealed)
        co_await _load();
    // refreshed() is emitted even when the shown card stays.
    if (self)
        Q_EMIT refreshed();
}

QList<DeckCard> CardPage::_buildOptions(const DeckCard& card) {
    // A course with no cached deck gives an empty pool, so the options are the card alone.
    const Deck deck = deckCache().get(m_course);
    return cards::buildOptions(card, deck ? *deck : QList<DeckCard>(), m_random);
}

void CardPage::_startAnswer(int grade, std::optional<DeckCard> chosen) {
    detached(lcCards, [self = QPointer<CardPage>(this), grade, chosen]() -> QCoro::Task<> {
        if (self)
            co_await self->_answer(grade, chosen);
    });
}

QCoro::Task<> CardPage::_answer(int grade, std::optional<DeckCard> chosen) {
    // Nothing is sent without a card.
    if (!m_card)
        co_return;
    QPointer<CardPage> self(this);
    // The answer and the right and wrong states show at once, before the send finishes.
    m_chosen = std::move(chosen);
    m_revealed = true;
    Q_EMIT changed();

    const QString id = m_card->id;
    const QString exercise = cards::exerciseCode(m_kind);
    try {
        // false means the answer was kept to send later: the page turns offline and AnswerRetry
        // watches the queue, even if the page is gone. When the answer is sent and
        // queuedByPairing() reports 0 in current, the offline mark is cleared.
        const bool sent = co_await submitAnswer(id, grade, exercise);
        if (!sent && self) {
            m_offline = true;
            Q_EMIT changed();
        }
        if (!sent)
            AnswerRetry::instance().watch();
        else if ((co_await queuedByPairing()).current == 0 && self)
            _onQueueEmptied();
    } catch (const api::ApiException& error) {
        // Other API errors leave the task, skipping the reminders and answerRecorded().
        if (!error.isUnpaired())
            throw;
        if (self) {
            m_paired = false;
            Q_EMIT changed();
        }
    }
    // Reached for a sent or queued answer and after an unpaired refusal.
    if (settings().notify)
        notify::rescheduleRemindersInBackground();
    if (self)
        Q_EMIT answerRecorded();
}

} // namespace tovira
