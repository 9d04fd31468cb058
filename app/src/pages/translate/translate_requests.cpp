// The translate page's calls to the server, the offline packs and the photo picker.
#include "data/api/api_exception.h"
#include "data/api/endpoints.h"
#include "data/detached.h"
#include "data/store/deck_cache.h"
#include "data/store/histories.h"
#include "data/store/settings.h"
#include "learn_request.h"
#include "services/photo/vision.h"
#include "translate_page.h"
#include "widgets/banner/banners.h"

#include <QRegularExpression>
#include <stdexcept>

namespace tovira {

namespace {

constexpr qsizetype kMaxLookupWords = 3;

qsizetype wordCount(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.split(blanks, Qt::SkipEmptyParts).size();
}

// Real examples come in the interface's second language.
QString examplePair() {
    return settings().ui == QLatin1String("ru") ? QStringLiteral("pt-ru") : QStringLiteral("pt-en");
}

// Awaits a task that was started already and answers none when it fails, whatever the reason.
template <typename T> QCoro::Task<std::optional<T>> settled(QCoro::Task<T> task) {
    try {
        co_return co_await std::move(task);
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace

QCoro::Task<> TranslatePage::_translate() {
    QPointer<TranslatePage> self(this);
    const QString text = m_input.trimmed();
    if (text.isEmpty())
        co_return;
    m_debounce.stop();
    m_lastText = text;
    m_busy = true;
    m_error.clear();
    m_added = false;
    const quint64 ticket = ++m_translateCounter;
    Q_EMIT changed();
    // A translation started since this one (a retyped text, another direction) owns the page.
    const auto superseded = [&] { return !self || ticket != m_translateCounter; };
    try {
        const api::Translation answer = co_await api::translate(text, direction(), settings().ui);
        if (superseded())
            co_return;
        rememberTranslation(api::PastTranslation{answer.source, answer.translation, answer.direction});
        const TranslationList history = translationHistory();
        if (!self)
            co_return;
        m_result = answer;
        m_history = *history;
        m_hits.clear();
        m_busy = false;
        Q_EMIT changed();
        detached(lcTranslate, [self, answer]() -> QCoro::Task<> {
            if (self)
                co_await self->_loadExamples(answer);
        });
    } catch (const api::ApiException& e) {
        if (superseded())
            co_return;
        m_error = e.status() == 0 ? QStringLiteral("No connection — the translator needs one.") : e.message();
        m_busy = false;
        Q_EMIT changed();
        detached(lcTranslate, [self, text, ticket]() -> QCoro::Task<> {
            if (self)
                co_await self->_dictFallback(text, ticket);
        });
    } catch (...) {
        // A malformed answer: nothing changes but busy, and the failure goes on to be logged.
        if (!superseded()) {
            m_busy = false;
            Q_EMIT changed();
            Q_EMIT translationFinished();
        }
        throw;
    }
    if (self)
        Q_EMIT translationFinished();
}

QCoro::Task<> TranslatePage::_dictFallback(QString text, quint64 ticket) {
    QPointer<TranslatePage> self(this);
    if (wordCount(text) > kMaxLookupWords)
        co_return;
    const QString pair = examplePair();
    // All three start before the first is awaited.
    auto ptHits = settled(api::searchLexicon(text, QStringLiteral("pt")));
    auto enHits = settled(api::searchLexicon(text, QStringLiteral("en")));
    auto found = settled(api::fetchExamples(text, pair));
    const std::optional<QList<api::LexHit>> pt = co_await std::move(ptHits);
    const std::optional<QList<api::LexHit>> en = co_await std::move(enHits);
    const std::optional<QList<api::ExamplePair>> examples = co_await std::move(found);
    QList<api::LexHit> hits;
    QList<api::ExamplePair> pairs;
    if (pt && en && examples) {
        hits = *pt + *en;
        pairs = *examples;
    } else if (self && m_dict) {
        QPointer<OfflineDict> dict = m_dict;
        hits = co_await dict->search(text, QStringLiteral("pt"));
        if (dict)
            hits += co_await dict->search(text, QStringLiteral("en"));
        if (dict)
            pairs = co_await dict->examples(text, pair);
    }
    // A translation started since then owns the page now.
    if (!self || ticket != m_translateCounter)
        co_return;
    m_hits = hits.mid(0, kMaxHits);
    // The examples of an earlier translation, still loading, must not replace these.
    ++m_examplesCounter;
    m_examples = pairs;
    Q_EMIT changed();
}

QCoro::Task<> TranslatePage::_loadExamples(api::Translation translation) {
    QPointer<TranslatePage> self(this);
    const QString side =
        (translation.direction.endsWith(QLatin1String("->pt")) ? translation.translation : translation.source)
            .trimmed();
    const quint64 ticket = ++m_examplesCounter;
    if (wordCount(side) > kMaxLookupWords || !translation.direction.contains(QLatin1String("pt"))) {
        m_examples.clear();
        Q_EMIT changed();
        co_return;
    }
    QList<api::ExamplePair> pairs;
    try {
        pairs = co_await api::fetchExamples(side, examplePair());
    } catch (...) {
        pairs.clear();
    }
    if (!self || ticket != m_examplesCounter)
        co_return;
    m_examples = pairs;
    Q_EMIT changed();
}

QCoro::Task<> TranslatePage::_addToDeck() {
    QPointer<TranslatePage> self(this);
    if (!m_result)
        co_return;
    const learn::NewCard card = learn::newCard(*m_result);
    const quint64 shown = m_translateCounter;
    std::exception_ptr failure;
    try {
        co_await api::addMine(card.term, card.trans, card.course);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Every failure is told, not only the server's: a silent button looks like success.
        Banners::instance().show(learn::failureText(failure));
        if (self)
            Q_EMIT addFinished();
        co_return;
    }
    if (!self)
        co_return;
    // A translation made meanwhile is not the one added.
    if (shown == m_translateCounter) {
        m_added = true;
        Q_EMIT changed();
    }
    co_await syncDecks();
    if (!self)
        co_return;
    if (m_shown)
        Banners::instance().show(QStringLiteral("Added: ") + card.term);
    Q_EMIT addFinished();
}

QCoro::Task<> TranslatePage::_fromPhoto(bool camera) {
    QPointer<TranslatePage> self(this);
    // Taken once the picture is chosen: a typed translation or a clear after it owns the page.
    quint64 ticket = 0;
    const auto superseded = [&] { return !self || ticket != m_translateCounter; };
    QString failure;
    try {
        const std::optional<QString> file = co_await vision::pickPhoto(camera);
        if (!file || !self)
            co_return;
        ticket = ++m_translateCounter;
        m_photo = *file;
        m_busy = true;
        m_error.clear();
        Q_EMIT changed();
        const QString image = vision::encodePhoto(*file);
        if (image.isEmpty())
            throw std::runtime_error("the picture could not be read");
        const api::Translation answer = co_await api::translatePhoto(image, direction());
        if (superseded())
            co_return;
        _setInput(answer.source);
        m_result = answer;
    } catch (const api::ApiException& e) {
        if (e.status() == 422)
            failure = QStringLiteral("No text found in that picture.");
        else if (e.status() == 0)
            failure = QStringLiteral("Reading a photo needs a connection.");
        else
            failure = e.message();
    } catch (const std::exception& e) {
        failure = QStringLiteral("Camera unavailable: ") + QString::fromUtf8(e.what());
    }
    if (!self || (ticket != 0 && superseded()))
        co_return;
    // Before a picture was chosen nothing was started here, and a typed translation may be.
    if (ticket != 0)
        m_busy = false;
    if (!failure.isEmpty())
        m_error = failure;
    Q_EMIT changed();
    Q_EMIT translationFinished();
}

} // namespace tovira
