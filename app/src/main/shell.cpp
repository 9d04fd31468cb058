/*
 * Keeps which page of the top-level view is current and drives synchronisation with the server.
 * start() runs the boot once in a detached coroutine: it scans the offline dictionaries, loads the
 * cached decks, then runs the first sync. After that, each return to the foreground either syncs
 * again or only flushes the queued answers, depending on how long ago the last sync began. Shared
 * text from deep links and page indexes posted to the inbox both move to a page and emit
 * pageRequested(). Coroutines hold a QPointer to the shell and check it before touching the shell
 * again after waiting, since it may be destroyed meanwhile.
 */
#include "shell.h"

#include "answer_retry.h"
#include "data/clock.h"
#include "data/detached.h"
#include "data/inbox/inbox.h"
#include "data/offline_dict/offline_dict.h"
#include "data/store/deck_cache.h"
#include "data/store/device_token.h"
#include "data/store/settings.h"
#include "platform/deep_links.h"
#include "platform/plugin_registry.h"
#include "services/audio/audio.h"
#include "services/notify/notify.h"

#include <QGuiApplication>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

namespace tovira {

Shell::Shell(QObject* parent)
    : QObject(parent) {
    // qGuiApp is null when no QGuiApplication exists; then no foreground returns are followed.
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &Shell::onApplicationStateChanged);
    connect(&inbox::tabRequest(), &InboxValue::changed, this, &Shell::_onTabRequest);
    // A request posted before this connection existed will not be announced again, so it is read
    // now.
    _onTabRequest();
    _hookLinks();
}

void Shell::start() {
    if (m_started)
        return;
    m_started = true;
    // start() returns at once; the task does nothing if the shell is gone by the time it runs.
    detached(lcSync, [self = QPointer<Shell>(this)]() -> QCoro::Task<> {
        if (self)
            co_await self->_boot();
    });
}

void Shell::setCurrentIndex(int index) {
    // Out-of-range indexes and the current one are ignored, so currentIndexChanged() reports only
    // real changes: 7 is dropped, since kPageCount is 7.
    if (index < 0 || index >= kPageCount || index == m_currentIndex)
        return;
    m_currentIndex = index;
    Q_EMIT currentIndexChanged();
}

void Shell::handle(const QString& link) {
    // A link whose query is text=%20hello%20 gives "hello"; a link with no text, or only spaces,
    // does nothing.
    const QString text =
        QUrlQuery(QUrl(link)).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded).trimmed();
    if (text.isEmpty())
        return;
    inbox::sharedText().set(text);
    setCurrentIndex(kTranslatePage);
    Q_EMIT pageRequested();
}

void Shell::onApplicationStateChanged(Qt::ApplicationState state) {
    // Inactive, hidden and suspended all count as having left the foreground.
    if (state != Qt::ApplicationActive) {
        m_wasInBackground = true;
        return;
    }
    // Only a return to the foreground counts; the first activation belongs to start-up.
    if (!m_wasInBackground)
        return;
    m_wasInBackground = false;
    // A sync begun 299 s ago gives only a flush, and one begun 300 s ago a full sync; with no sync
    // begun yet, m_lastSync is invalid and a full sync runs.
    if (!m_lastSync.isValid() || m_lastSync.secsTo(clock::now()) >= kFullSyncGapSecs)
        _startSync();
    else
        _startFlush();
}

void Shell::_startFlush() {
    // Emitted before the token is read, whether or not anything turns out to be sent.
    Q_EMIT flushStarted();
    detached(lcSync, []() -> QCoro::Task<> {
        if (isPaired(co_await deviceToken()))
            co_await AnswerRetry::instance().flush();
    });
}

void Shell::_startSync() {
    detached(lcSync, [self = QPointer<Shell>(this)]() -> QCoro::Task<> {
        if (self)
            co_await self->_sync();
    });
}

QCoro::Task<> Shell::_boot() {
    // The dictionary scan runs as its own task, so the first sync does not wait for it.
    detached(lcPacks, [] { return OfflineDict::instance().scan(); });
    for (const QString& course : settings().courses)
        loadCachedDeck(course);
    co_await _sync();
}

QCoro::Task<> Shell::_sync() {
    QPointer<Shell> self(this);
    // Set before any wait, so an activation during a long sync counts it as recent and only
    // flushes.
    m_lastSync = clock::now();
    Q_EMIT syncStarted();
    const std::optional<QString> token = co_await deviceToken();
    // What cannot be sent now is tried again after a pause.
    if (isPaired(token))
        co_await AnswerRetry::instance().flush();
    co_await syncDecks();
    // When the shell is gone after the decks sync, the audio prefetch, the reminders and
    // syncFinished() are all skipped.
    if (!self)
        co_return;
    detached(lcAudio, [urls = audio::deckAudioUrls()] { return audio::prefetchAudio(urls); });
    if (settings().notify && isPaired(token))
        notify::rescheduleRemindersInBackground();
    Q_EMIT syncFinished();
}

void Shell::_onTabRequest() {
    // A null value means no request is pending. The request is cleared before it is checked, so an
    // invalid one, such as a non-number or an index out of range, is consumed too.
    const QVariant request = inbox::tabRequest().value();
    if (request.isNull())
        return;
    inbox::tabRequest().clear();
    bool ok = false;
    const int index = request.toInt(&ok);
    if (!ok || index < 0 || index >= kPageCount)
        return;
    setCurrentIndex(index);
    Q_EMIT pageRequested();
}

void Shell::_hookLinks() {
    auto* links = PluginRegistry::instance().get<DeepLinks>(plugin_names::deepLinks);
    // Without a deep-link plugin in the registry, no links are handled.
    if (!links)
        return;
    connect(links, &DeepLinks::linkReceived, this, &Shell::handle);
    // The link that launched the app came before the connection, so it is handled here once.
    if (const QString initial = links->initialLink(); !initial.isEmpty())
        handle(initial);
}

} // namespace tovira
