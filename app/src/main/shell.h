#pragma once

#include <QCoroTask>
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

public Q_SLOTS:
    // Returning to the foreground starts a synchronisation.
    void onApplicationStateChanged(Qt::ApplicationState state);

Q_SIGNALS:
    void currentIndexChanged();
    void syncStarted();
    void syncFinished();

private:
    QCoro::Task<> _boot();
    QCoro::Task<> _sync();
    void _startSync();
    void _onTabRequest();
    void _hookLinks();

    int m_currentIndex = kTranslatePage;
    bool m_started = false;
    bool m_wasInBackground = false;
};

} // namespace tovira
