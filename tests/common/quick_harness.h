#pragma once

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace tovira::test {

// Collects every warning (QML errors, binding loops, type errors) while it lives.
class WarningCollector {
public:
    WarningCollector() {
        s_warnings.clear();
        m_previous = qInstallMessageHandler(&WarningCollector::handler);
    }
    ~WarningCollector() { qInstallMessageHandler(m_previous); }
    [[nodiscard]] QStringList warnings() const { return s_warnings; }

private:
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_warnings.append(message);
    }
    static inline QStringList s_warnings;
    QtMessageHandler m_previous = nullptr;
};

inline QQuickWindow* rootWindow(QQmlApplicationEngine& engine) {
    return engine.rootObjects().isEmpty() ? nullptr
                                          : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
}

// Searches the visual tree: items made by a Repeater are not QObject children of the scene.
inline QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

inline QQuickItem* findItem(QQuickWindow* window, const QString& name) {
    return findItem(window->contentItem(), name);
}

inline QObject* findObject(QQuickWindow* window, const QString& name) {
    if (QObject* o = window->findChild<QObject*>(name))
        return o;
    if (QObject* o = window->contentItem()->findChild<QObject*>(name))
        return o;
    return findItem(window, name);
}

// A mouse click in the middle of the item, as a person would. Layouts settle first: a click
// aimed at where an item was before its layout's next pass lands on its neighbour.
inline void click(QQuickItem* item) {
    QQuickTest::qWaitForPolish(item->window());
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

} // namespace tovira::test
