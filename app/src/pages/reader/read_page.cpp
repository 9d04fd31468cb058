/*
 * Drives the reader screen. run and fromPhoto start coroutines: _run sends the text for analysis,
 * and _setResult turns the answer into marked spans and repaints the attached text document. The
 * photo path picks and encodes a picture, has the server read its text, puts that text into the
 * input and then runs the same analysis. Keyboard moves go through _setCurrent, which moves the
 * highlight in place. openWord opens the sheet for one span, and _add puts its word into the deck.
 * m_busy stops overlapping runs, and m_sheetTicket drops add answers meant for a sheet that has
 * since closed or changed.
 */
#include "read_page.h"

#include "buildconfig.h"
#include "data/api/api_exception.h"
#include "data/api/endpoints.h"
#include "data/detached.h"
#include "data/store/deck_cache.h"
#include "platform/photo_picker.h"
#include "services/audio/audio.h"
#include "services/photo/vision.h"
#include "theme/theme.h"

#include <algorithm>

namespace tovira {

namespace {

// Prefix for every photo failure put in m_error.
const QString kCameraUnavailable = QStringLiteral("Camera unavailable: ");

// Any status other than "new" or "in_deck" reads as "learned".
QString statusName(const QString& status) {
    if (status == u"new")
        return QStringLiteral("new");
    if (status == u"in_deck")
        return QStringLiteral("in your deck");
    return QStringLiteral("learned");
}

} // namespace

ReadPage::ReadPage(QObject* parent)
    : QObject(parent) {
    // A theme change repaints the body so that the marks take the new colours.
    connect(&theme::themeNotifier(), &LightFlag::changed, this, &ReadPage::_repaint);
}

void ReadPage::setInput(const QString& input) {
    // Example: a 4500-character text keeps its first 4000 characters. Setting the same 4500 again
    // still emits, because wasCut is true.
    const QString cut = input.left(kMaxLength);
    // Told even when the kept text is unchanged, so a view holding the longer text takes it back.
    const bool wasCut = cut.size() != input.size();
    if (cut == m_input && !wasCut)
        return;
    m_input = cut;
    Q_EMIT inputChanged();
}

int ReadPage::currentStart() const {
    // m_current indexes m_spans; -1 means no word is current.
    return m_current >= 0 ? m_spans.at(m_current).start : -1;
}

QString ReadPage::currentDescription() const {
    if (m_current < 0 || !m_result)
        return {};
    const reader::MarkedSpan& span = m_spans.at(m_current);
    const QString shown = m_result->text.mid(span.start, span.length);
    // The word is quoted as it appears in the body, which can differ from its lemma; span.word
    // indexes the result's word list.
    return QStringLiteral("%1, %2").arg(shown, statusName(m_result->words.at(span.word).status));
}

std::optional<api::ReadWord> ReadPage::wordOf(int span) const {
    if (!m_result || span < 0 || span >= m_spans.size())
        return std::nullopt;
    return m_result->words.at(m_spans.at(span).word);
}

QString ReadPage::sheetEnding() const {
    if (!m_sheet)
        return {};
    if (m_sheet->message)
        return QStringLiteral("message");
    if (m_sheet->word.isNew())
        return QStringLiteral("learn");
    // A word that is not new reads "known" only for that exact status; any other status falls to
    // "inDeck".
    return m_sheet->word.status == u"known" ? QStringLiteral("known") : QStringLiteral("inDeck");
}

QString ReadPage::sheetNote() const {
    const QString ending = sheetEnding();
    // A message, once set, replaces the note the status would give.
    if (ending == u"message")
        return *m_sheet->message;
    if (ending == u"known")
        return QStringLiteral("You have already learned this one.");
    if (ending == u"inDeck")
        return QStringLiteral("Already in your deck, waiting to come round.");
    return {};
}

void ReadPage::attachBody(QQuickTextDocument* body) {
    setBodyDocument(body ? body->textDocument() : nullptr);
}

void ReadPage::setBodyDocument(QTextDocument* body) {
    m_body = body;
    _repaint();
}

int ReadPage::spanAt(int position) const {
    // Linear search where the span end is exclusive: a span starting at 10 with length 4 covers
    // positions 10 to 13.
    const auto found =
        std::find_if(m_spans.cbegin(), m_spans.cend(), [position](const reader::MarkedSpan& s) {
            return position >= s.start && position < s.start + s.length;
        });
    return found == m_spans.cend() ? -1 : int(found - m_spans.cbegin());
}

void ReadPage::run() {
    const QString text = m_input.trimmed();
    // A call made while busy, or with only blank input, is dropped rather than queued.
    if (m_busy || text.isEmpty())
        return;
    detached(lcReader, [self = QPointer<ReadPage>(this), text]() -> QCoro::Task<> {
        if (self)
            co_await self->_run(text);
    });
}

void ReadPage::fromPhoto(bool camera) {
    if (m_busy)
        return;
    detached(lcReader, [self = QPointer<ReadPage>(this), camera]() -> QCoro::Task<> {
        if (self)
            co_await self->_fromPhoto(camera);
    });
}

bool ReadPage::nextWord() {
    // From -1 the first press lands on span 0, provided there are spans.
    if (m_current + 1 >= m_spans.size())
        return false;
    _setCurrent(m_current + 1);
    return true;
}

bool ReadPage::previousWord() {
    // Returns false both at the first span and when no span is current.
    if (m_current <= 0)
        return false;
    _setCurrent(m_current - 1);
    return true;
}

void ReadPage::openWord(int span) {
    const std::optional<api::ReadWord> word = wordOf(span);
    if (!word)
        return;
    _setCurrent(span);
    // Opening a sheet clears any earlier message. The ticket bump makes a pending add for the
    // previous sheet drop its answer.
    m_sheet = Sheet{*word, std::nullopt};
    ++m_sheetTicket;
    Q_EMIT sheetChanged();
}

void ReadPage::closeSheet() {
    if (!m_sheet)
        return;
    m_sheet.reset();
    ++m_sheetTicket;
    Q_EMIT sheetChanged();
}

void ReadPage::add() {
    if (!m_sheet)
        return;
    detached(lcReader, [self = QPointer<ReadPage>(this)]() -> QCoro::Task<> {
        if (self)
            co_await self->_add();
    });
}

void ReadPage::speak() {
    if (!m_sheet)
        return;
    const api::ReadWord& word = m_sheet->word;
    // Recorded audio is played when the word has a path, joined to the configured base URL.
    // Otherwise the lemma is spoken with Portuguese speech.
    if (word.audio && !word.audio->isEmpty()) {
        const QString url = QString::fromUtf8(buildconfig::audioBaseUrl) + *word.audio;
        detached(lcAudio, [url]() -> QCoro::Task<> { co_await audio::playAudio(url); });
    } else {
        detached(lcAudio, [lemma = word.lemma]() -> QCoro::Task<> {
            co_await audio::speak(lemma, QStringLiteral("pt"));
        });
    }
}

QCoro::Task<> ReadPage::_run(QString text) {
    QPointer<ReadPage> self(this);
    m_busy = true;
    m_error.reset();
    Q_EMIT changed();
    std::optional<api::ReadResult> result;
    std::optional<QString> error;
    try {
        result = co_await api::analyseText(text);
    } catch (const api::ApiException& e) {
        // 429 and 0 get their own lines; any other failure shows the server's message.
        if (e.status() == 429)
            error = QStringLiteral("Daily free limit reached — try again tomorrow.");
        else if (e.status() == 0)
            error = QStringLiteral("The reader needs a connection.");
        else
            error = e.message();
    } catch (...) {
        // A malformed answer: nothing on screen changes but the busy ring.
        if (self) {
            m_busy = false;
            Q_EMIT changed();
        }
        // Only the busy ring is reset before the exception is rethrown to the detached runner. The
        // error and the result stay as they were.
        throw;
    }
    // The page may have been destroyed during the await.
    if (!self)
        co_return;
    m_busy = false;
    m_error = error;
    if (result)
        _setResult(std::move(*result));
    Q_EMIT changed();
}

QCoro::Task<> ReadPage::_fromPhoto(bool camera) {
    QPointer<ReadPage> self(this);
    std::optional<QString> file;
    std::optional<QString> failure;
    try {
        file = co_await vision::pickPhoto(camera);
    } catch (const PhotoPickError& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    if (failure) {
        m_error = kCameraUnavailable + *failure;
        Q_EMIT changed();
        co_return;
    }
    // No file and no failure means nothing was picked, so the page stays as it was.
    if (!file)
        co_return;

    // busy is set only after the picker returns, so the picker itself is not guarded by the flag.
    m_busy = true;
    m_error.reset();
    Q_EMIT changed();
    const QString image = vision::encodePhoto(*file);
    if (image.isEmpty()) {
        m_busy = false;
        m_error = kCameraUnavailable + QStringLiteral("the picture could not be read");
        Q_EMIT changed();
        co_return;
    }
    std::optional<QString> source;
    try {
        // Only the source text of the translation answer is used.
        source = (co_await api::translatePhoto(image, std::nullopt)).source;
    } catch (const api::ApiException& e) {
        failure = e.status() == 422 ? QStringLiteral("No text found in that picture.") : e.message();
    } catch (...) {
        if (self) {
            m_busy = false;
            Q_EMIT changed();
        }
        throw;
    }
    if (!self)
        co_return;
    m_busy = false;
    m_error = failure;
    Q_EMIT changed();
    if (!source)
        co_return;
    // setInput applies the length limit. The emptiness check then reads the kept input, and _run
    // is awaited directly since busy is already cleared.
    setInput(*source);
    const QString text = m_input.trimmed();
    if (!text.isEmpty())
        co_await _run(text);
}

QCoro::Task<> ReadPage::_add() {
    QPointer<ReadPage> self(this);
    // The ticket and a copy of the word are taken before any await, because the sheet may be
    // closed or replaced while the request runs.
    const quint64 ticket = m_sheetTicket;
    const api::ReadWord word = m_sheet->word;
    QString message = QStringLiteral("Added to your deck");
    try {
        co_await api::addMine(word.lemma, word.gloss, QStringLiteral("pt"));
        // The decks are synced after the add; a failure in either step turns into the sheet's
        // message.
        co_await syncDecks();
    } catch (const api::ApiException& e) {
        message = e.isUnpaired() ? QStringLiteral("Pair the device first") : e.message();
    } catch (const std::exception& e) {
        // Started from a button: an error passed on from here would reach no one.
        message = QString::fromUtf8(e.what());
    }
    // The message is dropped if the page is gone, or if the sheet was closed or reopened since the
    // add started.
    if (!self || ticket != m_sheetTicket || !m_sheet)
        co_return;
    m_sheet->message = message;
    Q_EMIT sheetChanged();
}

void ReadPage::_setResult(api::ReadResult result) {
    // Spans are built before the result is moved. Old span indices mean nothing in the new text,
    // so the current word resets to -1 and the whole body is repainted.
    m_spans = reader::markWords(result);
    m_result = std::move(result);
    m_current = -1;
    _repaint();
    Q_EMIT currentChanged();
}

void ReadPage::_setCurrent(int span) {
    if (span == m_current)
        return;
    // Only the old and new spans are recoloured, without a full repaint. The index is stored even
    // when no body is attached.
    if (m_body && m_result)
        reader::moveHighlight(*m_body, *m_result, m_spans, m_current, span, reader::themeColours());
    m_current = span;
    Q_EMIT currentChanged();
}

void ReadPage::_repaint() {
    if (!m_body)
        return;
    // With no result the body is emptied.
    if (m_result)
        reader::paintBody(*m_body, *m_result, m_spans, m_current, reader::themeColours());
    else
        m_body->clear();
}

} // namespace tovira
