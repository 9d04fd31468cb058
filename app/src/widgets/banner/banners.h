#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tovira {

// Short messages floating over the content ("Paired", "No connection"). A page or element asks
// for one; the window shows it.
class Banners : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr int kDefaultMs = 3000;

    static Banners& instance();
    static Banners* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE void show(const QString& text, int durationMs = kDefaultMs);

Q_SIGNALS:
    void shown(const QString& text, int durationMs);

private:
    Banners() = default;
};

} // namespace tovira
