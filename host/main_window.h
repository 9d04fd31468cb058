#pragma once

#include <QObject>
#include <QQmlApplicationEngine>

namespace tovira::host {

// The one window: hosts the library's view and registers the platform plug-ins for it.
class MainWindow : public QObject {
    Q_OBJECT
public:
    explicit MainWindow(const QString& launchLink, QObject* parent = nullptr);

private:
    void _raise();

    QQmlApplicationEngine m_engine;
};

} // namespace tovira::host
