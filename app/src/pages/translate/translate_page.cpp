/*
 * Backs the QML translate view. It keeps the source text, the chosen languages, the latest result
 * with its hits and examples, the recent translations and the day's phrases, and exposes them as
 * properties refreshed by changed. Typing restarts a single-shot timer whose timeout calls
 * translateNow. Like the other long actions, translateNow runs a coroutine detached and guarded by
 * a QPointer. The two counters act as tickets: raising them makes answers still in flight discard
 * themselves. Language choices follow the interface language and are repaired whenever settings
 * change.
 */
#include "translate_page.h"

#include "data/clock.h"
#include "data/detached.h"
#include "data/inbox/inbox.h"
#include "data/l10n/l10n.h"
#include "data/store/deck_cache.h"
#include "data/store/histories.h"
#include "data/store/settings.h"
#include "phrasebook.h"
#include "services/audio/audio.h"
#include "translate_rows.h"
#include "widgets/banner/banners.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tovira {

namespace {

const QString kAuto = QStringLiteral("auto");
constexpr int kCopiedBannerMs = 4000;
constexpr int kPhraseTab = 3;

bool isRussianUi() {
    return settings().ui == QLatin1String("ru");
}

} // namespace

TranslatePage::TranslatePage(QObject* parent)
    : QObject(parent)
    , m_dict(&OfflineDict::instance())
    , m_history(*translationHistory()) {
    // Single-shot: onTyped stops and restarts it on each edit, so only a pause of kDebounceMs
    // fires one translation.
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kDebounceMs);
    connect(&m_debounce, &QTimer::timeout, this, &TranslatePage::translateNow);
    connect(&inbox::sharedText(), &InboxValue::changed, this, &TranslatePage::_onShared);
    connect(&deckNotifier(), &Counter::changed, this, &TranslatePage::changed);
    // A settings change can remove "ru" from langs(), so the choices are repaired before the view
    // rereads them.
    connect(&settingsNotifier(), &SettingsNotifier::changed, this, [this] {
        _keepLangsValid();
        Q_EMIT changed();
    });
    loadCachedDeck(QStringLiteral("pt"));
    // Text shared before the page existed waits in the inbox.
    QTimer::singleShot(0, this, &TranslatePage::_onShared);
}

// With no explicit target, the default follows the interface. With UI "ru" and m_to unset,
// toLang() is "ru", so source "pt" gives the direction "pt->ru".
QString TranslatePage::toLang() const {
    return m_to.value_or(isRussianUi() ? QStringLiteral("ru") : QStringLiteral("pt"));
}

QStringList TranslatePage::langs() {
    QStringList codes{QStringLiteral("pt"), QStringLiteral("en")};
    if (isRussianUi())
        codes.append(QStringLiteral("ru"));
    return codes;
}

QStringList TranslatePage::fromChoices() const {
    return QStringList{kAuto} + langs();
}

QStringList TranslatePage::toChoices() const {
    QStringList codes = langs();
    codes.removeAll(m_from);
    return codes;
}

std::optional<QString> TranslatePage::direction() const {
    const QString to = toLang();
    // Example: m_from "pt", m_to unset and a non-Russian interface make toLang() "pt", so no
    // direction is passed on.
    if (m_from == kAuto || m_from == to)
        return std::nullopt;
    return m_from + QStringLiteral("->") + to;
}

QVariantMap TranslatePage::resultRow() const {
    return m_result ? translate_rows::result(*m_result) : QVariantMap();
}

QVariantList TranslatePage::hitRows() const {
    return translate_rows::hits(m_hits);
}

QVariantList TranslatePage::exampleRows() const {
    return translate_rows::examples(m_examples);
}

QVariantList TranslatePage::historyRows() const {
    return translate_rows::history(m_history);
}

QList<DeckCard> TranslatePage::phrases() const {
    const Deck deck = deckCache().get(QStringLiteral("pt"));
    if (!deck)
        return {};
    return phrasebook::choose(*deck, phrasebook::dayNumber(clock::now()));
}

QVariantList TranslatePage::phraseRows() const {
    return translate_rows::phrases(phrases());
}

QString TranslatePage::chipLabel(const QString& code) const {
    if (code == kAuto)
        return l10n::t(QStringLiteral("Auto"));
    if (code == QLatin1String("pt") || code == QLatin1String("en") || code == QLatin1String("ru"))
        return code.toUpper();
    return code;
}

// Only trimmed text of at least two characters that differs from the last translated text starts
// the timer. Typing "oi " after "oi" was translated trims to "oi" and starts nothing, while a
// single character only cancels a pending run.
void TranslatePage::onTyped(const QString& text) {
    m_input = text;
    m_historyCursor = -1;
    m_debounce.stop();
    const QString trimmed = text.trimmed();
    if (trimmed.size() >= 2 && trimmed != m_lastText)
        m_debounce.start();
    Q_EMIT changed();
}

void TranslatePage::translateNow() {
    if (m_input.trimmed().isEmpty())
        return;
    detached(lcTranslate, [self = QPointer<TranslatePage>(this)]() -> QCoro::Task<> {
        if (self)
            co_await self->_translate();
    });
}

void TranslatePage::chooseFrom(const QString& code) {
    if (!fromChoices().contains(code))
        return;
    m_from = code;
    // The target moves off the new source. Choosing "pt" while the target is "pt" picks langs()[1]
    // "en"; any other clash picks langs()[0] "pt".
    if (code != kAuto && toLang() == code)
        m_to = langs().at(code == QLatin1String("pt") ? 1 : 0);
    Q_EMIT changed();
    // Unlike onTyped, this skips the m_lastText check, so the same text is translated again in the
    // new direction.
    if (m_input.trimmed().size() >= 2)
        translateNow();
}

void TranslatePage::chooseTo(const QString& code) {
    if (!langs().contains(code))
        return;
    m_to = code;
    Q_EMIT changed();
    if (m_input.trimmed().size() >= 2)
        translateNow();
}

void TranslatePage::swap() {
    if (m_from == kAuto)
        return;
    const QString to = toLang();
    // The target becomes explicit here, so after a swap it no longer follows the interface
    // language.
    m_to = m_from;
    m_from = to;
    Q_EMIT changed();
    if (m_input.trimmed().size() >= 2)
        translateNow();
}

void TranslatePage::clear() {
    // Answers still on their way belong to the text just cleared.
    ++m_translateCounter;
    // Pairs still loading in _loadExamples check this ticket and are dropped.
    ++m_examplesCounter;
    // A superseded _translate returns without touching busy, so busy is reset here.
    m_busy = false;
    _setInput({});
    m_result.reset();
    m_error.clear();
    m_photo.clear();
    m_lastText.clear();
    m_added = false;
    m_examples.clear();
    m_hits.clear();
    Q_EMIT changed();
}

void TranslatePage::pasteAndTranslate() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text().trimmed() : QString();
    if (text.isEmpty())
        return;
    // Pasting bypasses the two-character threshold: any non-blank text is translated at once.
    _setInput(text.left(kPasteLimit));
    translateNow();
}

void TranslatePage::openHistory(int index) {
    if (index < 0 || index >= m_history.size())
        return;
    _setInput(m_history.at(index).src);
    translateNow();
}

void TranslatePage::clearHistory() {
    clearTranslationHistory();
    m_history.clear();
    m_historyCursor = -1;
    Q_EMIT changed();
}

bool TranslatePage::walkHistory(int step) {
    const bool walking = m_historyCursor >= 0 && m_historyCursor < m_history.size() &&
                         m_input == m_history.at(m_historyCursor).src;
    if (!m_input.isEmpty() && !walking)
        return false;
    const int cursor = (walking ? m_historyCursor : -1) + step;
    // Example with three entries: from an empty input, +1 gives cursor 0. From there, -1 gives -1
    // and empties the input. A -1 from an empty input, or a +1 at cursor 2, answers false.
    if (cursor >= m_history.size() || (cursor < -1) || (!walking && cursor < 0))
        return false;
    _setInput(cursor < 0 ? QString() : m_history.at(cursor).src);
    // Set after _setInput, which resets the cursor to -1.
    m_historyCursor = cursor;
    return true;
}

void TranslatePage::copyResult() {
    if (!m_result)
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_result->translation);
    Banners::instance().show(QStringLiteral("Copied"), kCopiedBannerMs);
}

void TranslatePage::speakResult() {
    if (!m_result)
        return;
    const QString course = translate_rows::speechCourse(m_result->direction);
    if (course.isEmpty())
        return;
    // The text and course are captured by value, so a newer result cannot change what is spoken.
    detached(lcAudio, [text = m_result->translation, course]() -> QCoro::Task<> {
        co_await audio::speak(text, course);
    });
}

void TranslatePage::speakHit(int index) {
    if (index < 0 || index >= m_hits.size())
        return;
    detached(lcAudio, [text = m_hits.at(index).term]() -> QCoro::Task<> {
        co_await audio::speak(text, QStringLiteral("pt"));
    });
}

void TranslatePage::speakExample(int index, bool slow) {
    if (index < 0 || index >= m_examples.size())
        return;
    detached(lcAudio, [text = m_examples.at(index).src, slow]() -> QCoro::Task<> {
        co_await audio::speak(text, QStringLiteral("pt"), slow);
    });
}

void TranslatePage::openPhrase(int index) {
    // The list is rebuilt from the cache and the clock, so an index matches phraseRows only while
    // the deck and the day are unchanged.
    const QList<DeckCard> shown = phrases();
    if (index >= 0 && index < shown.size())
        Q_EMIT entryRequested(QVariant::fromValue(shown.at(index)));
}

void TranslatePage::playPhrase(int index) {
    const QList<DeckCard> shown = phrases();
    // An index out of range or a card without an audio URL plays nothing.
    const auto url = index >= 0 && index < shown.size() ? shown.at(index).audioUrl() : std::nullopt;
    if (url)
        detached(lcAudio, [url = *url]() -> QCoro::Task<> { co_await audio::playAudio(url); });
}

void TranslatePage::showAllPhrases() {
    inbox::dictTagRequest().set(QStringLiteral("frase"));
    inbox::tabRequest().set(kPhraseTab);
}

void TranslatePage::addToDeck() {
    if (!m_result)
        return;
    detached(lcTranslate, [self = QPointer<TranslatePage>(this)]() -> QCoro::Task<> {
        if (self)
            co_await self->_addToDeck();
    });
}

void TranslatePage::fromPhoto(bool camera) {
    detached(lcTranslate, [self = QPointer<TranslatePage>(this), camera]() -> QCoro::Task<> {
        if (self)
            co_await self->_fromPhoto(camera);
    });
}

void TranslatePage::removePhoto() {
    m_photo.clear();
    Q_EMIT changed();
}

void TranslatePage::_setInput(const QString& text) {
    // The cursor resets even when the text is unchanged, which ends any history walk. The signals
    // fire only on a real change, and onTyped never emits inputChanged.
    m_historyCursor = -1;
    if (text == m_input)
        return;
    m_input = text;
    Q_EMIT inputChanged();
    Q_EMIT changed();
}

void TranslatePage::_onShared() {
    const QVariant shared = inbox::sharedText().value();
    const QString text = shared.toString();
    // A null or blank shared value is left in the inbox; a usable one is consumed before it is
    // shown and translated.
    if (shared.isNull() || text.trimmed().isEmpty())
        return;
    inbox::sharedText().clear();
    _setInput(text);
    translateNow();
}

void TranslatePage::_keepLangsValid() {
    // Russian leaves the choices with the Russian interface.
    const QStringList codes = langs();
    // Example: the interface leaves Russian while the source and target are both "ru". The source
    // falls back to "auto", and the target falls back to the default.
    if (!fromChoices().contains(m_from))
        m_from = kAuto;
    if (m_to && !codes.contains(*m_to))
        m_to.reset();
    // After a reset the default target can equal the source: source "pt" with default "pt" gets
    // the target "en".
    if (m_from != kAuto && toLang() == m_from)
        m_to = codes.at(m_from == QLatin1String("pt") ? 1 : 0);
}

} // namespace tovira
