#pragma once

#include "data/api/records/coach.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tovira {

// One line of the conversation, kept only in memory.
struct CoachLine {
    bool fromCoach = false;
    QString text;
    // The correction of a learner's line; empty otherwise.
    QString note;
    bool operator==(const CoachLine&) const = default;
};

// The coach tab: the scene picker, then a conversation with the server's coach about one scene,
// typed or spoken, with corrections under the learner's lines and a recap at the end.
class CoachPage : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(CoachPageController)
    Q_PROPERTY(QString reply READ reply WRITE setReply NOTIFY replyChanged)
    Q_PROPERTY(bool paired READ paired NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorLine READ errorLine NOTIFY changed)
    // [{key, label, open}]
    Q_PROPERTY(QVariantList scenes READ sceneRows NOTIFY changed)
    Q_PROPERTY(bool sceneOpen READ sceneOpen NOTIFY changed)
    Q_PROPERTY(QString sceneLabel READ sceneLabel NOTIFY changed)
    Q_PROPERTY(QString level READ level NOTIFY changed)
    // [{key, label}] in the order of the chips.
    Q_PROPERTY(QVariantList levels READ levels CONSTANT)
    Q_PROPERTY(QString course READ course NOTIFY changed)
    // [{fromCoach, text, note}]
    Q_PROPERTY(QVariantList lines READ lineRows NOTIFY changed)
    Q_PROPERTY(QString recap READ recap NOTIFY changed)
    Q_PROPERTY(QString replyHint READ replyHint NOTIFY changed)
    Q_PROPERTY(bool recording READ recording NOTIFY changed)
    // The recorder is on its way up, which on a desktop can take a few seconds.
    Q_PROPERTY(bool starting READ starting NOTIFY changed)
    Q_PROPERTY(bool transcribing READ transcribing NOTIFY changed)
    Q_PROPERTY(bool holding READ holding NOTIFY changed)
    // Whether the page is on screen: a reply that arrives once the user has gone to another
    // page is written down but not spoken over it.
    Q_PROPERTY(bool shown MEMBER m_shown)
public:
    explicit CoachPage(QObject* parent = nullptr);

    [[nodiscard]] QString reply() const { return m_reply; }
    void setReply(const QString& reply);
    [[nodiscard]] bool paired() const { return m_paired; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString errorLine() const { return m_errorLine; }
    [[nodiscard]] const QList<api::Scenario>& scenes() const { return m_scenes; }
    [[nodiscard]] QVariantList sceneRows() const;
    [[nodiscard]] const std::optional<api::Scenario>& scene() const { return m_scene; }
    [[nodiscard]] bool sceneOpen() const { return m_scene.has_value(); }
    [[nodiscard]] QString sceneLabel() const { return m_scene ? m_scene->label : QString(); }
    [[nodiscard]] QString level() const { return m_level; }
    [[nodiscard]] static QVariantList levels();
    [[nodiscard]] QString course() const { return m_course; }
    [[nodiscard]] const QList<CoachLine>& lines() const { return m_lines; }
    [[nodiscard]] QVariantList lineRows() const;
    // Empty when no scene has ended yet.
    [[nodiscard]] QString recap() const { return m_recap.value_or(QString()); }
    [[nodiscard]] bool hasRecap() const { return m_recap.has_value(); }
    [[nodiscard]] QString replyHint() const;
    [[nodiscard]] bool recording() const { return m_recording; }
    [[nodiscard]] bool starting() const { return m_starting; }
    [[nodiscard]] bool transcribing() const { return m_transcribing; }
    [[nodiscard]] bool holding() const { return m_holding; }

    // Loads the scene list again.
    Q_INVOKABLE void load();
    // A pace chip: "slow", "normal" or "street". Nothing is sent.
    Q_INVOKABLE void chooseLevel(const QString& level);
    // A scene card, by its place in the list.
    Q_INVOKABLE void open(int index);
    Q_INVOKABLE void send();
    // "End".
    Q_INVOKABLE void stop();
    // The speaker beside a coach line, by the line's place.
    Q_INVOKABLE void speakLine(int index);

    // The microphone button's gestures (and the key that records while held).
    Q_INVOKABLE void micTapped();
    Q_INVOKABLE void micHoldStarted();
    Q_INVOKABLE void micHoldEnded();
    Q_INVOKABLE void micHoldCancelled();

Q_SIGNALS:
    void changed();
    void replyChanged();
    // A line was added by a reply: the view scrolls to the newest line.
    void scrollToBottom();
    // A load of the scene list has ended, however it ended.
    void loaded();

private:
    QCoro::Task<> _load();
    void _onPairing();
    QCoro::Task<> _open(api::Scenario scene);
    QCoro::Task<> _send();
    QCoro::Task<> _stop();
    void _toBottom();
    void _speak(const QString& text);
    QCoro::Task<> _startVoice();
    QCoro::Task<> _finishVoice();
    QCoro::Task<> _cancelVoice();
    // Runs one of the page's coroutines without waiting for it.
    template <typename Step> void _run(Step step);

    QString m_reply;
    bool m_paired = true;
    bool m_loading = true;
    bool m_busy = false;
    QString m_errorLine;
    QList<api::Scenario> m_scenes;
    std::optional<api::Scenario> m_scene;
    QString m_level = QStringLiteral("normal");
    // The pace the open scene started with: every request of the scene carries it.
    QString m_sceneLevel;
    QString m_course = QStringLiteral("pt");
    QList<CoachLine> m_lines;
    std::optional<QString> m_recap;
    bool m_recording = false;
    bool m_transcribing = false;
    bool m_holding = false;
    bool m_shown = true;
    // The recorder is starting: a tap or a release in the meantime finishes the recording as soon
    // as it runs, a cancelled hold drops it.
    enum class AfterStart { Keep, Finish, Cancel };
    bool m_starting = false;
    quint64 m_loadGeneration = 0;
    AfterStart m_afterStart = AfterStart::Keep;
    // Moves on when a scene ends: a take of an earlier scene is not used.
    quint64 m_sceneGeneration = 0;
};

} // namespace tovira
