/*
 * Drives the coach tab: it loads the primary course's scenes once the device is paired, opens one
 * scene at a time, sends typed or transcribed replies to the server's coach and ends the scene
 * with a recap. QML calls the public methods, which hand the work to coroutines through detached.
 * Each coroutine holds a QPointer and checks it after every await, so a page destroyed meanwhile
 * is not touched. Two counters order the async work: m_loadGeneration lets only the newest load
 * write the scene list, and m_sceneGeneration marks takes from an ended scene so their transcripts
 * are dropped. A microphone gesture that arrives while the recorder is still starting is kept in
 * m_afterStart and replayed once recording runs.
 */
#include "coach_page.h"

#include "data/api/api_exception.h"
#include "data/api/endpoints.h"
#include "data/detached.h"
#include "data/store/device_token.h"
#include "data/store/settings.h"
#include "services/audio/audio.h"
#include "services/voice/voice.h"

#include <QFile>
#include <QPointer>
#include <QVariantMap>
#include <algorithm>
#include <utility>

namespace tovira {

namespace {

const QString kNeedsConnection = QStringLiteral("The coach needs a connection.");
const QString kSceneClosed = QStringLiteral("Scene closed.");
const QString kUnreadable = QStringLiteral("The coach's answer could not be read.");

const QString kMicrophoneOff = QStringLiteral("Microphone access is off for Tovira.");
const QString kNotCaught = QStringLiteral("Didn't catch that — say it again?");
const QString kTranscriptUnreadable = QStringLiteral("The recording could not be transcribed.");

// What the page says when a scene's call fails: the server's own text, else that the answer
// could not be read.
QString failureText(const std::exception& error) {
    // The dynamic_cast on a pointer yields null for any other exception type instead of throwing,
    // which selects the fallback text.
    const auto* api = dynamic_cast<const api::ApiException*>(&error);
    return api ? api->message() : kUnreadable;
}

} // namespace

CoachPage::CoachPage(QObject* parent)
    : QObject(parent)
    , m_course(settings().primaryCourse()) {
    // A change of pairing re-reads the primary course and reloads the scene list.
    connect(&pairedNotifier(), &Counter::changed, this, &CoachPage::_onPairing);
    // A course taken out of the settings: the primary one's scenes follow, once an open scene
    // has ended in its own course.
    connect(&settingsNotifier(), &SettingsNotifier::changed, this, [this] {
        // While a scene is open the switch waits; _stop makes the same check once the scene has
        // ended.
        if (!m_scene && !settings().courses.contains(m_course))
            _onPairing();
    });
    // The first load starts at once; m_loading starts true, so the page shows loading until it
    // ends.
    load();
}

void CoachPage::setReply(const QString& reply) {
    // An identical write, such as clearing an already empty reply, emits nothing.
    if (reply == m_reply)
        return;
    m_reply = reply;
    Q_EMIT replyChanged();
}

QVariantList CoachPage::sceneRows() const {
    QVariantList rows;
    // Rows keep m_scenes order, so the row index the view passes to open() selects the same scene.
    for (const api::Scenario& scene : m_scenes)
        rows.append(QVariantMap{{QStringLiteral("key"), scene.key},
                                {QStringLiteral("label"), scene.label},
                                {QStringLiteral("open"), scene.open}});
    return rows;
}

QVariantList CoachPage::levels() {
    // The keys are what chooseLevel checks against; labels go through fromUtf8 so non-ASCII text
    // survives.
    const auto level = [](const char* key, const char* label) {
        return QVariantMap{{QStringLiteral("key"), QString::fromLatin1(key)},
                           {QStringLiteral("label"), QString::fromUtf8(label)}};
    };
    return {level("slow", "Slow & simple"), level("normal", "Normal"), level("street", "Street")};
}

QVariantList CoachPage::lineRows() const {
    QVariantList rows;
    // Rows keep m_lines order, so speakLine's index selects the same line.
    for (const CoachLine& line : m_lines)
        rows.append(QVariantMap{{QStringLiteral("fromCoach"), line.fromCoach},
                                {QStringLiteral("text"), line.text},
                                {QStringLiteral("note"), line.note}});
    return rows;
}

QString CoachPage::replyHint() const {
    // Only "pt" gets the Portuguese hint; any other course gets the English one.
    return m_course == u"pt" ? QStringLiteral("Responda em português…")
                             : QStringLiteral("Answer in English…");
}

template <typename Step> void CoachPage::_run(Step step) {
    // The QPointer is checked before the member call, so a step scheduled for a page that is gone
    // does nothing.
    detached(lcCoach, [self = QPointer<CoachPage>(this), step]() -> QCoro::Task<> {
        if (self)
            co_await (self.data()->*step)();
    });
}

void CoachPage::load() {
    // loaded is emitted whichever way _load ended, including when a newer load overtook it, as
    // long as the page still exists.
    detached(lcCoach, [self = QPointer<CoachPage>(this)]() -> QCoro::Task<> {
        if (self)
            co_await self->_load();
        if (self)
            Q_EMIT self->loaded();
    });
}

void CoachPage::_onPairing() {
    // The course is re-read before the reload, so the scenes follow the new primary course.
    m_course = settings().primaryCourse();
    load();
}

QCoro::Task<> CoachPage::_load() {
    QPointer<CoachPage> self(this);
    // Example: load A takes generation 1, then a pairing change starts load B with 2. When A's
    // fetch returns, current() is false and A writes nothing.
    const quint64 generation = ++m_loadGeneration;
    // A load that a newer one (a change of pairing) overtook must not change the page.
    const auto current = [&self, generation] { return self && self->m_loadGeneration == generation; };
    // The error line is cleared when a load starts, so an old failure does not linger beside the
    // new result.
    m_loading = true;
    m_errorLine.clear();
    Q_EMIT changed();

    const std::optional<QString> token = co_await deviceToken();
    if (!current())
        co_return;
    // Without a token no request is sent; the page shows the pairing prompt.
    if (!isPaired(token)) {
        m_paired = false;
        Q_EMIT changed();
        co_return;
    }
    try {
        QList<api::Scenario> scenes = co_await api::fetchScenarios(m_course);
        if (!current())
            co_return;
        m_scenes = std::move(scenes);
        m_paired = true;
        m_loading = false;
    } catch (const api::ApiException& error) {
        if (!current())
            co_return;
        // Any answer but a refusal leaves the stored token standing: the error, not the prompt.
        m_paired = !error.isUnpaired();
        // A refusal only sets paired to false, so the scene list and loading flag stay as they
        // were.
        if (m_paired) {
            m_loading = false;
            m_scenes.clear();
            // Status 0 shows kNeedsConnection; any other status shows the server's own message.
            m_errorLine = error.status() == 0 ? kNeedsConnection : error.message();
        }
    } catch (const std::exception&) {
        if (!current())
            co_return;
        // Any other failure, such as an answer that cannot be parsed, keeps the token and shows
        // kUnreadable over an empty list.
        m_paired = true;
        m_loading = false;
        m_scenes.clear();
        m_errorLine = kUnreadable;
    }
    Q_EMIT changed();
}

void CoachPage::chooseLevel(const QString& level) {
    // Only a key listed by levels() is accepted. The choice affects only the next scene, because
    // _open copies it into m_sceneLevel.
    const QVariantList known = levels();
    const bool valid = std::any_of(known.begin(), known.end(), [&level](const QVariant& row) {
        return row.toMap().value(QStringLiteral("key")).toString() == level;
    });
    if (!valid || level == m_level)
        return;
    m_level = level;
    Q_EMIT changed();
}

void CoachPage::open(int index) {
    // A scene opens only from the picker.
    if (m_scene || m_busy || index < 0 || index >= m_scenes.size())
        return;
    // The scene is copied into the lambda, so a reload that replaces m_scenes before the coroutine
    // runs cannot change which scene opens.
    detached(lcCoach, [self = QPointer<CoachPage>(this), scene = m_scenes.at(index)]() -> QCoro::Task<> {
        if (self)
            co_await self->_open(scene);
    });
}

QCoro::Task<> CoachPage::_open(api::Scenario scene) {
    QPointer<CoachPage> self(this);
    // The scene is set before the request, so the page leaves the picker at once; it is reset if
    // the start fails.
    m_scene = scene;
    m_sceneLevel = m_level;
    m_lines.clear();
    m_recap.reset();
    m_busy = true;
    Q_EMIT changed();
    // The course is copied so the request uses the course the scene opened in.
    const QString course = m_course;
    try {
        const api::CoachTurn turn = co_await api::coachStart(course, scene.key, m_sceneLevel);
        if (!self)
            co_return;
        // The coach's opening line is spoken only while the page is on screen.
        m_lines.append({true, turn.reply, {}});
        m_busy = false;
        Q_EMIT changed();
        if (m_shown)
            _speak(turn.reply);
        // Returning here skips the failure tail below, which would close the scene again.
        co_return;
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        m_errorLine = failureText(error);
    }
    // A failed start returns to the picker, with the error line set above.
    m_busy = false;
    m_scene.reset();
    Q_EMIT changed();
}

void CoachPage::send() {
    _run(&CoachPage::_send);
}

QCoro::Task<> CoachPage::_send() {
    QPointer<CoachPage> self(this);
    // Surrounding spaces are trimmed. A blank reply, no open scene or a pending request sends
    // nothing.
    const QString text = m_reply.trimmed();
    if (text.isEmpty() || !m_scene || m_busy)
        co_return;
    // The box is cleared and the learner's line appended before the request, so the line shows
    // while the coach answers.
    setReply({});
    m_lines.append({false, text, {}});
    m_busy = true;
    Q_EMIT changed();
    _toBottom();
    try {
        const api::CoachTurn turn = co_await api::coachSay(m_course, m_scene->key, m_sceneLevel, text);
        if (!self)
            co_return;
        if (!turn.note.isEmpty()) {
            // The search runs from the end, so the note lands on the newest learner line, the one
            // sent above.
            const auto learner = std::find_if(m_lines.rbegin(), m_lines.rend(),
                                              [](const CoachLine& line) { return !line.fromCoach; });
            if (learner != m_lines.rend())
                learner->note = turn.note;
        }
        m_lines.append({true, turn.reply, {}});
        m_busy = false;
        Q_EMIT changed();
        _toBottom();
        if (m_shown)
            _speak(turn.reply);
        co_return;
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        m_errorLine = failureText(error);
    }
    // On failure the learner's line stays and the scene stays open, so the user can try again.
    m_busy = false;
    Q_EMIT changed();
}

void CoachPage::stop() {
    _run(&CoachPage::_stop);
}

QCoro::Task<> CoachPage::_stop() {
    QPointer<CoachPage> self(this);
    // Ending is refused while a request is pending, so a reply cannot arrive into a closed scene.
    if (!m_scene || m_busy)
        co_return;
    // A take belongs to its scene: ending the scene drops the one in progress, frees the
    // microphone, and a transcript still on its way is not put into the next scene.
    ++m_sceneGeneration;
    // A recorder still starting is told to cancel. _startVoice also sees the changed generation
    // and drops the take.
    if (m_starting)
        m_afterStart = AfterStart::Cancel;
    m_busy = true;
    Q_EMIT changed();
    if (m_recording) {
        co_await _cancelVoice();
        if (!self)
            co_return;
    }
    try {
        const QString recap = co_await api::coachStop();
        if (!self)
            co_return;
        // An empty recap becomes kSceneClosed, so hasRecap is true after every successful end.
        m_recap = recap.isEmpty() ? kSceneClosed : recap;
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        m_errorLine = failureText(error);
    }
    // The scene closes whether or not the recap arrived.
    m_scene.reset();
    m_busy = false;
    Q_EMIT changed();
    // This is the course switch the settings handler deferred while the scene was open.
    if (!settings().courses.contains(m_course))
        _onPairing();
}

void CoachPage::_toBottom() {
    Q_EMIT scrollToBottom();
}

void CoachPage::speakLine(int index) {
    // Only coach lines are spoken; an out-of-range index or a learner line does nothing.
    if (index >= 0 && index < m_lines.size() && m_lines.at(index).fromCoach)
        _speak(m_lines.at(index).text);
}

void CoachPage::_speak(const QString& text) {
    // The course is captured now, and the lambda holds no pointer to the page.
    detached(lcCoach, [text, course = m_course]() -> QCoro::Task<> { co_await audio::speak(text, course); });
}

void CoachPage::micTapped() {
    // A tap toggles recording; during start-up it only records that recording should finish as
    // soon as it runs.
    if (m_starting)
        m_afterStart = AfterStart::Finish;
    else if (m_recording)
        _run(&CoachPage::_finishVoice);
    else
        _run(&CoachPage::_startVoice);
}

void CoachPage::micHoldStarted() {
    // A hold is ignored while a take is already running or starting.
    if (m_recording || m_starting)
        return;
    m_holding = true;
    Q_EMIT changed();
    _run(&CoachPage::_startVoice);
}

void CoachPage::micHoldEnded() {
    if (!m_holding)
        return;
    m_holding = false;
    Q_EMIT changed();
    // A release during start-up finishes the take once the recorder runs.
    if (m_starting)
        m_afterStart = AfterStart::Finish;
    else
        _run(&CoachPage::_finishVoice);
}

void CoachPage::micHoldCancelled() {
    // A cancelled hold during start-up drops the take once it runs. Otherwise it is dropped now,
    // and _cancelVoice clears holding.
    if (!m_holding)
        return;
    if (m_starting)
        m_afterStart = AfterStart::Cancel;
    else
        _run(&CoachPage::_cancelVoice);
}

QCoro::Task<> CoachPage::_startVoice() {
    QPointer<CoachPage> self(this);
    // A refused start clears holding, so the hold indicator does not stay on.
    if (m_busy || m_transcribing || m_recording || m_starting) {
        if (m_holding && !m_recording) {
            m_holding = false;
            Q_EMIT changed();
        }
        co_return;
    }
    m_starting = true;
    m_afterStart = AfterStart::Keep;
    Q_EMIT changed();
    // The scene generation is noted before awaiting, to tell afterwards whether the scene ended
    // meanwhile.
    const quint64 scene = m_sceneGeneration;
    bool started = false;
    try {
        // A thrown start counts the same as a refused one.
        started = co_await voice::startRecording();
    } catch (const std::exception&) {
        started = false;
    }
    if (!self)
        co_return;
    m_starting = false;
    // A scene that ended while the microphone started drops the take, and its line keeps what
    // the end said.
    const bool sceneEnded = m_sceneGeneration != scene;
    if (!started) {
        m_holding = false;
        // A failure after the scene ended leaves the line with what the end said.
        if (!sceneEnded)
            m_errorLine = kMicrophoneOff;
        Q_EMIT changed();
        co_return;
    }
    m_recording = true;
    if (sceneEnded)
        m_afterStart = AfterStart::Cancel;
    else
        m_errorLine.clear();
    Q_EMIT changed();
    // The pending gesture is read and reset to Keep in one step. Example: a tap during start-up
    // left Finish, so the take is finished right away.
    switch (std::exchange(m_afterStart, AfterStart::Keep)) {
    case AfterStart::Finish:
        co_await _finishVoice();
        break;
    case AfterStart::Cancel:
        co_await _cancelVoice();
        break;
    case AfterStart::Keep:
        break;
    }
}

QCoro::Task<> CoachPage::_finishVoice() {
    QPointer<CoachPage> self(this);
    if (!m_recording)
        co_return;
    m_recording = false;
    m_holding = false;
    m_transcribing = true;
    Q_EMIT changed();

    // Scene generation and course are noted before the awaits; the transcript is kept only if the
    // scene is unchanged.
    const quint64 scene = m_sceneGeneration;
    const QString course = m_course;
    std::optional<QString> file;
    QString transcript;
    QString failure;
    try {
        file = co_await voice::stopRecording();
        if (file) {
            transcript = co_await api::transcribe(*file, course);
            // The recording file is removed once it has been transcribed.
            QFile::remove(*file);
        }
    } catch (const api::ApiException& error) {
        // The file stays: the next recording replaces it.
        failure = error.message();
    } catch (const std::exception&) {
        failure = kTranscriptUnreadable;
        if (file)
            QFile::remove(*file);
    }
    if (!self)
        co_return;
    m_transcribing = false;
    // The scene ended during transcription, so the transcript is dropped along with its file.
    if (m_sceneGeneration != scene) {
        if (file)
            QFile::remove(*file);
        Q_EMIT changed();
        co_return;
    }
    // Order of cases: a failure shows its text; an empty transcript asks again; a transcript goes
    // into the reply box unsent. With no file, only changed is emitted.
    if (!failure.isEmpty())
        m_errorLine = failure;
    else if (file && transcript.isEmpty())
        m_errorLine = kNotCaught;
    else if (file)
        setReply(transcript);
    Q_EMIT changed();
}

QCoro::Task<> CoachPage::_cancelVoice() {
    QPointer<CoachPage> self(this);
    if (!m_recording)
        co_return;
    // The flags are cleared before awaiting the recorder, so the button leaves the recording state
    // at once.
    m_holding = false;
    m_recording = false;
    Q_EMIT changed();
    try {
        if (const std::optional<QString> file = co_await voice::stopRecording())
            QFile::remove(*file);
    } catch (const std::exception&) {
        // Nothing was going to be sent; the next recording replaces whatever is left.
    }
}

} // namespace tovira
