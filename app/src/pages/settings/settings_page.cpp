/*
 * Serves the settings tab to QML. The getters read the stored settings or the numbers cached in
 * members. Every action runs as a detached coroutine through _start or _startUpdate, which log any
 * std::exception, show its text in a banner, and always emit settled. A setting change is saved
 * first; the reminders are then scheduled or cancelled, and _refresh re-reads the device token,
 * the audio cache size, the reminder count and the queued answers. Those numbers are written only
 * if no newer refresh has begun, and changed makes QML re-read every property.
 */
#include "settings_page.h"

#include "data/detached.h"
#include "data/l10n/l10n.h"
#include "data/offline_dict/offline_dict.h"
#include "data/offline_dict/pack_download.h"
#include "data/store/answer_queue.h"
#include "data/store/deck_cache.h"
#include "data/store/device_token.h"
#include "main/answer_retry.h"
#include "services/audio/audio.h"
#include "services/notify/notify.h"
#include "services/notify/reminder_plan.h"
#include "settings_options.h"
#include "widgets/banner/banners.h"
#include "widgets/pairing/bot_link.h"

#include <QVariantMap>

namespace tovira {

namespace opts = settings_options;

// Changes to settings, decks and the dictionary's revision only re-emit changed, because the
// getters read those sources directly. Pairing changes need a refresh, because the token is cached
// in m_token.
SettingsPage::SettingsPage(QObject* parent)
    : QObject(parent) {
    connect(&settingsNotifier(), &SettingsNotifier::changed, this, &SettingsPage::changed);
    connect(&deckNotifier(), &Counter::changed, this, &SettingsPage::changed);
    // A pairing made on another page shows here too, not only after this page's next action.
    connect(&pairedNotifier(), &Counter::changed, this, &SettingsPage::refresh);
    // Scanning the installed packs runs detached, so the constructor does not wait for it. The
    // first refresh then fills the cached numbers.
    setDict(&OfflineDict::instance());
    detached(lcPacks, [] { return OfflineDict::instance().scan(); });
    refresh();
}

// The old dictionary's revision is disconnected first, so a replaced manager no longer triggers
// changed. Emitting changed at the end rebuilds the pack rows for the new one.
void SettingsPage::setDict(OfflineDict* dict) {
    if (m_dict)
        disconnect(&m_dict->revision(), nullptr, this, nullptr);
    m_dict = dict;
    if (m_dict)
        connect(&m_dict->revision(), &Counter::changed, this, &SettingsPage::changed);
    Q_EMIT changed();
}

// m_dict is a QPointer, so it is null both before setDict and after the handed-in manager is
// destroyed. Both cases fall back to the process-wide instance.
OfflineDict& SettingsPage::_dict() const {
    return m_dict ? *m_dict : OfflineDict::instance();
}

bool SettingsPage::paired() const {
    return isPaired(m_token);
}

QString SettingsPage::deviceLine() const {
    return opts::deviceLine(m_token);
}

QString SettingsPage::waitingLine() const {
    return opts::waitingLine(m_answersWaiting);
}

QString SettingsPage::earlierLine() const {
    return opts::earlierLine(m_answersEarlier);
}

// Uses the same "N min" shape as intervalOptions, so the current value reads like one of the
// options. startText and endText do the same with "H:00".
QString SettingsPage::intervalText() const {
    return QString::number(settings().intervalMin) + QStringLiteral(" min");
}

QString SettingsPage::startText() const {
    return QString::number(settings().startHour) + QStringLiteral(":00");
}

QString SettingsPage::endText() const {
    return QString::number(settings().endHour) + QStringLiteral(":00");
}

QStringList SettingsPage::intervalOptions() {
    return {QStringLiteral("15 min"), QStringLiteral("30 min"), QStringLiteral("60 min"),
            QStringLiteral("120 min")};
}

QStringList SettingsPage::startOptions() {
    QStringList hours;
    // The start choices run from 6:00 to 12:00, 7 entries. The end choices below run from 15:00 to
    // 23:00.
    for (int hour = 6; hour <= 12; ++hour)
        hours << QString::number(hour) + QStringLiteral(":00");
    return hours;
}

QStringList SettingsPage::endOptions() {
    QStringList hours;
    for (int hour = 15; hour <= 23; ++hour)
        hours << QString::number(hour) + QStringLiteral(":00");
    return hours;
}

QString SettingsPage::queuedLine() const {
    return QString::number(m_remindersQueued) + QStringLiteral(" reminders queued");
}

QString SettingsPage::quizLine() const {
    return settings().quizMode ? QStringLiteral("Pick the right meaning — fast, one-handed")
                               : QStringLiteral("Flip the card and grade yourself on all four buttons");
}

QVariantList SettingsPage::courseChips() const {
    QVariantList chips;
    // Chips follow notify::courseNames' order. A chip is selected when its code is among the saved
    // courses.
    for (const auto& [code, name] : notify::courseNames())
        chips.append(QVariantMap{{QStringLiteral("code"), code},
                                 {QStringLiteral("name"), name},
                                 {QStringLiteral("selected"), settings().courses.contains(code)}});
    return chips;
}

QString SettingsPage::deckLine() const {
    QStringList parts;
    for (const QString& course : settings().courses) {
        // A course with no cached deck counts as 0. Codes are upper-cased: "pt" with 120 cards
        // gives "120 PT".
        const Deck deck = deckCache().get(course);
        parts << QStringLiteral("%1 %2").arg(deck ? deck->size() : 0).arg(course.toUpper());
    }
    return parts.join(QStringLiteral(" · "));
}

QString SettingsPage::audioCacheText() const {
    return opts::megabytes(m_audioCacheBytes);
}

QVariantList SettingsPage::packs() const {
    const OfflineDict& dict = _dict();
    QVariantList rows;
    for (const offline::PackInfo& pack : OfflineDict::catalogue()) {
        // A pack counts as downloading while its id has an entry in progress(). The progress value
        // times 100 gives the percent, and an absent id gives 0.
        const bool installed = dict.isInstalled(pack.id);
        const bool downloading = dict.progress().contains(pack.id);
        const QString line =
            installed
                ? QStringLiteral("✓ %1 · %2").arg(l10n::t(QStringLiteral("installed"))).arg(pack.entries)
                : QStringLiteral("%1 · %2 MB").arg(pack.entries).arg(pack.sizeMb, 0, 'f', 1);
        rows.append(QVariantMap{
            {QStringLiteral("id"), pack.id},
            {QStringLiteral("title"), l10n::t(pack.title)},
            {QStringLiteral("installed"), installed},
            {QStringLiteral("line"), line},
            {QStringLiteral("downloading"), downloading},
            {QStringLiteral("percent"), qRound(dict.progress().value(pack.id) * 100)},
        });
    }
    return rows;
}

QString SettingsPage::languageText() const {
    return opts::languageName(settings().ui);
}

QStringList SettingsPage::languageOptions() {
    return {QStringLiteral("English"), QStringLiteral("Português"), QStringLiteral("Русский")};
}

void SettingsPage::setNotify(bool on) {
    _startUpdate(settings().copyWith({}, on));
}

void SettingsPage::chooseInterval(const QString& option) {
    // An option with no leading number is ignored and nothing is saved. The start-hour and
    // end-hour choosers do the same.
    if (const auto minutes = opts::leadingNumber(option))
        _startUpdate(settings().copyWith({}, {}, {}, {}, *minutes));
}

void SettingsPage::chooseStartHour(const QString& option) {
    if (const auto hour = opts::leadingNumber(option))
        _startUpdate(settings().copyWith({}, {}, *hour));
}

void SettingsPage::chooseEndHour(const QString& option) {
    if (const auto hour = opts::leadingNumber(option))
        _startUpdate(settings().copyWith({}, {}, {}, *hour));
}

void SettingsPage::setQuizMode(bool on) {
    _startUpdate(settings().copyWith({}, {}, {}, {}, {}, on));
}

void SettingsPage::toggleCourse(const QString& code) {
    // Codes that isCourseCode rejects are dropped before any save.
    if (!isCourseCode(code))
        return;
    // Saved also when nothing changed (the last course stays): the reminders are rebuilt all the same.
    _startUpdate(settings().copyWith(opts::toggledCourse(settings().courses, code)));
}

void SettingsPage::chooseLanguage(const QString& option) {
    _startUpdate(settings().copyWith({}, {}, {}, {}, {}, {}, opts::languageCode(option)));
}

void SettingsPage::sync() {
    // m_syncing is true while _sync waits for the decks, so a tap during a sync does not start a
    // second one.
    if (!m_syncing)
        _start(&SettingsPage::_sync);
}

void SettingsPage::clearAudioCache() {
    audio::clearAudioCache();
    // Refreshing after the clear re-reads the cache size, so audioCacheText shows the new value.
    refresh();
}

void SettingsPage::downloadPack(const QString& id) {
    // A pack that is already downloading or already installed is not fetched again.
    if (_dict().progress().contains(id) || _dict().isInstalled(id))
        return;
    // The QPointer lets the task skip the install if the page is destroyed before the task runs.
    detached(lcPacks, [self = QPointer<SettingsPage>(this), id]() -> QCoro::Task<> {
        if (self)
            co_await self->_install(id);
    });
}

void SettingsPage::deletePack(const QString& id) {
    _dict().remove(id);
}

void SettingsPage::unpair() {
    _start(&SettingsPage::_unpair);
}

void SettingsPage::sendEarlierAnswers() {
    _start(&SettingsPage::_sendEarlier);
}

void SettingsPage::discardEarlierAnswers() {
    _start(&SettingsPage::_discardEarlier);
}

void SettingsPage::pair() {
    // While the dialog is open, further taps are ignored until pairDialogClosed resets the flag.
    if (m_pairing)
        return;
    _setPairing(true);
    Q_EMIT pairDialogRequested();
}

void SettingsPage::pairDialogClosed() {
    _setPairing(false);
    refresh();
}

void SettingsPage::openBot() {
    pairing::openBot();
}

void SettingsPage::refresh() {
    _start(&SettingsPage::_refresh);
}

void SettingsPage::_start(QCoro::Task<> (SettingsPage::*action)()) {
    detached(lcSettings, [self = QPointer<SettingsPage>(this), action]() -> QCoro::Task<> {
        if (!self)
            co_return;
        // Saving, scheduling and reading the counters may fail: the page keeps its numbers and
        // says what went wrong rather than stopping half-drawn.
        try {
            // Calls the chosen member coroutine on the page, such as _refresh or _unpair.
            co_await (self.data()->*action)();
        } catch (const std::exception& error) {
            qCInfo(lcSettings) << "settings action failed:" << error.what();
            if (self)
                Banners::instance().show(QString::fromUtf8(error.what()));
        }
        // settled is emitted after success and after failure alike, as long as the page still
        // exists.
        if (self)
            Q_EMIT self->settled();
    });
}

void SettingsPage::_startUpdate(const Settings& next) {
    // The new settings are captured by value, so the coroutine does not depend on the caller's
    // object.
    detached(lcSettings, [self = QPointer<SettingsPage>(this), next]() -> QCoro::Task<> {
        if (!self)
            co_return;
        try {
            co_await self->_update(next);
        } catch (const std::exception& error) {
            qCInfo(lcSettings) << "saving a setting failed:" << error.what();
            if (self)
                Banners::instance().show(QString::fromUtf8(error.what()));
        }
        if (self)
            Q_EMIT self->settled();
    });
}

QCoro::Task<> SettingsPage::_update(Settings next) {
    QPointer<SettingsPage> self(this);
    // The settings are saved before the reminder calls. Reminders are scheduled only when
    // notifications are on and the device is paired; in every other case they are cancelled.
    saveSettings(next);
    if (next.notify && isPaired(m_token)) {
        co_await notify::requestNotificationPermission();
        co_await notify::rescheduleReminders();
    } else {
        co_await notify::cancelReminders();
    }
    if (self)
        co_await _refresh();
}

QCoro::Task<> SettingsPage::_refresh() {
    QPointer<SettingsPage> self(this);
    // Each refresh takes a new generation number. Results from an older refresh that finishes late
    // are thrown away below.
    const quint64 generation = ++m_refreshGeneration;
    const std::optional<QString> token = co_await deviceToken();
    const qint64 bytes = audio::audioCacheBytes();
    // A scheduler that cannot count its reminders leaves the other numbers to be shown.
    int queued = m_remindersQueued;
    try {
        queued = co_await notify::pendingCount();
    } catch (const NotificationError& error) {
        qCInfo(lcSettings) << "counting the reminders failed:" << error.what();
    }
    // The page may have been destroyed during an await, so self is checked before any member is
    // read.
    if (!self)
        co_return;
    const int waiting = int(pendingAnswers()->size());
    const QueuedByPairing byPairing = co_await queuedByPairing();
    // Between the awaits a newer refresh may have begun. Only the latest one writes the members
    // and emits changed.
    if (!self || generation != m_refreshGeneration)
        co_return;
    m_token = token;
    m_audioCacheBytes = bytes;
    m_remindersQueued = queued;
    m_answersWaiting = waiting;
    m_answersEarlier = byPairing.earlier;
    Q_EMIT changed();
}

QCoro::Task<> SettingsPage::_unpair() {
    QPointer<SettingsPage> self(this);
    // The token is cleared before the reminders are cancelled. A NotificationError is held back,
    // so pairedNotifier is raised even when cancelling fails, and the error is shown afterwards.
    co_await clearDeviceToken();
    // The token is gone whatever the scheduler says: the other pages must hear of it.
    QString cancelError;
    try {
        co_await notify::cancelReminders();
    } catch (const NotificationError& error) {
        cancelError = QString::fromUtf8(error.what());
    }
    pairedNotifier().raise();
    if (!self)
        co_return;
    if (!cancelError.isEmpty())
        Banners::instance().show(cancelError);
    co_await _refresh();
}

QCoro::Task<> SettingsPage::_sendEarlier() {
    QPointer<SettingsPage> self(this);
    // The retry queue is flushed only when at least one earlier answer was adopted.
    if (co_await adoptEarlierAnswers() > 0)
        co_await AnswerRetry::instance().flush();
    if (self)
        co_await _refresh();
}

QCoro::Task<> SettingsPage::_discardEarlier() {
    QPointer<SettingsPage> self(this);
    co_await tovira::discardEarlierAnswers();
    if (self)
        co_await _refresh();
}

QCoro::Task<> SettingsPage::_sync() {
    QPointer<SettingsPage> self(this);
    // The number of courses is taken before the sync starts. The banner reports success only when
    // syncDecks fetched a deck for each course: with 2 courses and 1 fetched, it shows the server
    // message.
    const qsizetype courses = settings().courses.size();
    m_syncing = true;
    Q_EMIT changed();
    const int fetched = co_await syncDecks();
    if (!self)
        co_return;
    m_syncing = false;
    Q_EMIT changed();
    // When the page is not shown, the sync ends without a banner.
    if (!m_shown)
        co_return;
    Banners::instance().show(fetched == courses
                                 ? QStringLiteral("Deck synced")
                                 : QStringLiteral("The server could not be reached — the saved deck stays."));
}

QCoro::Task<> SettingsPage::_install(QString id) {
    QPointer<SettingsPage> self(this);
    // The manager is held in a QPointer, so it is used only through a pointer that is nulled if
    // the manager is destroyed.
    QPointer<OfflineDict> dict(&_dict());
    try {
        co_await dict->install(id);
    } catch (const offline::DownloadError& error) {
        qCInfo(lcPacks) << "pack" << id << "not installed:" << error.message();
        if (self && self->m_shown)
            Banners::instance().show(l10n::t(QStringLiteral("Download failed — check the connection.")));
    }
}

void SettingsPage::_setPairing(bool pairing) {
    // Emitting changed only on a real change avoids needless re-reads in QML.
    if (pairing == m_pairing)
        return;
    m_pairing = pairing;
    Q_EMIT changed();
}

} // namespace tovira
