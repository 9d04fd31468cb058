#pragma once

#include "data/store/settings.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tovira {

class OfflineDict;

// The settings tab: pairing, reminders, study mode and courses, what is kept offline, the
// interface language. Every change is saved at once and brings the reminders in line with it.
class SettingsPage : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsPageController)
    Q_PROPERTY(bool paired READ paired NOTIFY changed)
    Q_PROPERTY(bool pairing READ pairing NOTIFY changed)
    // "Paired · 1a2b3c4d…" or "Not paired".
    Q_PROPERTY(QString deviceLine READ deviceLine NOTIFY changed)
    // "3 answers waiting to sync"; empty when none wait.
    Q_PROPERTY(QString waitingLine READ waitingLine NOTIFY changed)
    // "2 of them were given before this device was paired again."; empty when none were.
    Q_PROPERTY(QString earlierLine READ earlierLine NOTIFY changed)
    Q_PROPERTY(bool notify READ notify NOTIFY changed)
    Q_PROPERTY(QString intervalText READ intervalText NOTIFY changed)
    Q_PROPERTY(QString startText READ startText NOTIFY changed)
    Q_PROPERTY(QString endText READ endText NOTIFY changed)
    Q_PROPERTY(QStringList intervalOptions READ intervalOptions CONSTANT)
    Q_PROPERTY(QStringList startOptions READ startOptions CONSTANT)
    Q_PROPERTY(QStringList endOptions READ endOptions CONSTANT)
    Q_PROPERTY(QString queuedLine READ queuedLine NOTIFY changed)
    Q_PROPERTY(bool quizMode READ quizMode NOTIFY changed)
    Q_PROPERTY(QString quizLine READ quizLine NOTIFY changed)
    // [{code, name, selected}] in the course-name table's order.
    Q_PROPERTY(QVariantList courseChips READ courseChips NOTIFY changed)
    // "120 PT · 30 EN"
    Q_PROPERTY(QString deckLine READ deckLine NOTIFY changed)
    Q_PROPERTY(bool syncing READ syncing NOTIFY changed)
    // "0.0 MB"
    Q_PROPERTY(QString audioCacheText READ audioCacheText NOTIFY changed)
    // [{id, title, installed, line, downloading, percent}] in catalogue order.
    Q_PROPERTY(QVariantList packs READ packs NOTIFY changed)
    Q_PROPERTY(QString languageText READ languageText NOTIFY changed)
    Q_PROPERTY(QStringList languageOptions READ languageOptions CONSTANT)
    // Whether the page is on screen: a sync or a download that ends while it is not says
    // nothing over the page the user went on to.
    Q_PROPERTY(bool shown MEMBER m_shown)
public:
    explicit SettingsPage(QObject* parent = nullptr);

    [[nodiscard]] bool paired() const;
    [[nodiscard]] bool pairing() const { return m_pairing; }
    [[nodiscard]] QString deviceLine() const;
    [[nodiscard]] QString waitingLine() const;
    [[nodiscard]] QString earlierLine() const;
    [[nodiscard]] bool notify() const { return settings().notify; }
    [[nodiscard]] QString intervalText() const;
    [[nodiscard]] QString startText() const;
    [[nodiscard]] QString endText() const;
    [[nodiscard]] static QStringList intervalOptions();
    [[nodiscard]] static QStringList startOptions();
    [[nodiscard]] static QStringList endOptions();
    [[nodiscard]] QString queuedLine() const;
    [[nodiscard]] bool quizMode() const { return settings().quizMode; }
    [[nodiscard]] QString quizLine() const;
    [[nodiscard]] QVariantList courseChips() const;
    [[nodiscard]] QString deckLine() const;
    [[nodiscard]] bool syncing() const { return m_syncing; }
    [[nodiscard]] QString audioCacheText() const;
    [[nodiscard]] QVariantList packs() const;
    [[nodiscard]] QString languageText() const;
    [[nodiscard]] static QStringList languageOptions();

    [[nodiscard]] int remindersQueued() const { return m_remindersQueued; }

    // The pack manager the rows show; the process-wide one unless a test hands in its own.
    void setDict(OfflineDict* dict);

    Q_INVOKABLE void setNotify(bool on);
    Q_INVOKABLE void chooseInterval(const QString& option);
    Q_INVOKABLE void chooseStartHour(const QString& option);
    Q_INVOKABLE void chooseEndHour(const QString& option);
    Q_INVOKABLE void setQuizMode(bool on);
    Q_INVOKABLE void toggleCourse(const QString& code);
    Q_INVOKABLE void chooseLanguage(const QString& option);
    Q_INVOKABLE void sync();
    Q_INVOKABLE void clearAudioCache();
    Q_INVOKABLE void downloadPack(const QString& id);
    Q_INVOKABLE void deletePack(const QString& id);
    Q_INVOKABLE void unpair();
    // The answers given before the device was paired again: sent to the account paired now, or
    // dropped for good.
    Q_INVOKABLE void sendEarlierAnswers();
    Q_INVOKABLE void discardEarlierAnswers();
    // The pair dialog opens (the view shows it on pairDialogRequested) and, once it is done with
    // (closed without a code, or its code checked), pairDialogClosed() brings the numbers up to date.
    Q_INVOKABLE void pair();
    Q_INVOKABLE void pairDialogClosed();
    Q_INVOKABLE void openBot();
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void changed();
    void pairDialogRequested();
    // An action has finished, whether it succeeded or not.
    void settled();

private:
    void _start(QCoro::Task<> (SettingsPage::*action)());
    void _startUpdate(const Settings& next);
    QCoro::Task<> _update(Settings next);
    QCoro::Task<> _refresh();
    QCoro::Task<> _unpair();
    QCoro::Task<> _sync();
    QCoro::Task<> _sendEarlier();
    QCoro::Task<> _discardEarlier();
    QCoro::Task<> _install(QString id);
    void _setPairing(bool pairing);
    [[nodiscard]] OfflineDict& _dict() const;

    std::optional<QString> m_token;
    bool m_pairing = false;
    bool m_syncing = false;
    bool m_shown = true;
    qint64 m_audioCacheBytes = 0;
    int m_remindersQueued = 0;
    int m_answersWaiting = 0;
    int m_answersEarlier = 0;
    // Only the newest refresh may change the numbers.
    quint64 m_refreshGeneration = 0;
    QPointer<OfflineDict> m_dict;
};

} // namespace tovira
