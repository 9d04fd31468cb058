#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tovira {

// The top-level screen's logic: which of the seven pages is current, the start-up and
// foreground synchronisation with the server, deep links and page requests.
class Shell : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ShellController)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
public:
    static constexpr int kPageCount = 7;
    static constexpr int kTranslatePage = 2;

    explicit Shell(QObject* parent = nullptr);

    [[nodiscard]] int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);

    // A link shared into the application: its trimmed "text" goes to the translate page.
    Q_INVOKABLE void handle(const QString& link);
    // Starts the boot (the cached decks, then the first synchronisation) once; the view calls it
    // after its first frame, so nothing reaches the network before the window shows.
    Q_INVOKABLE void start();

    // On the desktop the window is activated far more often than a phone app returns to the
    // foreground: every activation sends the queued answers, and the whole synchronisation runs
    // again only when the last one started at least this long ago.
    static constexpr qint64 kFullSyncGapSecs = 5 * 60;

public Q_SLOTS:
    // Returning to the foreground sends the queue, and synchronises when the last one is old.
    void onApplicationStateChanged(Qt::ApplicationState state);

Q_SIGNALS:
    void currentIndexChanged();
    // A link or a page asked for a page: whatever is shown over the pages makes way for it.
    void pageRequested();
    void syncStarted();
    void syncFinished();
    // An activation that only sent the queued answers.
    void flushStarted();

private:
    QCoro::Task<> _boot();
    QCoro::Task<> _sync();
    void _startSync();
    void _startFlush();
    void _onTabRequest();
    void _hookLinks();

    int m_currentIndex = kTranslatePage;
    bool m_started = false;
    bool m_wasInBackground = false;
    QDateTime m_lastSync;
};

} // namespace tovira
