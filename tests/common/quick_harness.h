#pragma once

#include "main/tovira_app.h"

#include <QAccessible>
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

// Starts the app in `engine` and gives its window at `size`, shown and active so that keys reach
// it; null when it never shows.
inline QQuickWindow* openApp(QQmlApplicationEngine& engine, QSize size = {480, 860}) {
    startApp(engine);
    QQuickWindow* window = rootWindow(engine);
    if (!window)
        return nullptr;
    window->resize(size);
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    window->requestActivate();
    return QTest::qWaitFor([&] { return window->isActive(); }) ? window : nullptr;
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

// What a screen reader says the item is called.
inline QString accessibleName(QQuickItem* item) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
    return face ? face->text(QAccessible::Name) : QString();
}

// A ring drawn for the focus: the control's background, or an item of its own, that draws a
// border for it.
inline bool showsRing(QQuickItem* control) {
    QList<QQuickItem*> candidates = control->childItems();
    if (auto* background = control->property("background").value<QQuickItem*>())
        candidates.prepend(background);
    for (QQuickItem* item : candidates) {
        if (!item->isVisible())
            continue;
        if (QObject* border = item->property("border").value<QObject*>();
            border && border->property("width").toReal() >= 2)
            return true;
    }
    return false;
}

// Tabs through each of the seven pages (Ctrl+1 to Ctrl+7) and lists every control reached that
// has no name for screen readers or shows no focus ring (text fields and lists show the focus
// their own way). Empty when all is well.
inline QStringList controlsWithoutNameOrRing(QQuickWindow* window) {
    QStringList faults;
    const auto fault = [&faults](int page, QQuickItem* control, const char* what) {
        const QString line = QStringLiteral("page %1: %2 %3 %4")
                                 .arg(page)
                                 .arg(QString::fromLatin1(control->metaObject()->className()),
                                      control->objectName(), QString::fromLatin1(what));
        if (!faults.contains(line))
            faults.append(line);
    };
    QObject* pages = findObject(window, QStringLiteral("pages"));
    for (int page = 0; page < 7; ++page) {
        QTest::keyClick(window, Qt::Key(Qt::Key_1 + page), Qt::ControlModifier);
        if (!QTest::qWaitFor([&] { return pages && pages->property("currentIndex").toInt() == page; })) {
            faults.append(QStringLiteral("page %1 not shown").arg(page));
            continue;
        }
        QTest::qWait(100);
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            QQuickItem* focused = window->activeFocusItem();
            if (!focused || !focused->isVisible())
                continue;
            if (accessibleName(focused).trimmed().isEmpty())
                fault(page, focused, "has no name");
            if (!focused->inherits("QQuickTextInput") && !focused->inherits("QQuickTextEdit") &&
                !focused->inherits("QQuickFlickable") && !showsRing(focused))
                fault(page, focused, "shows no ring");
        }
    }
    return faults;
}

} // namespace tovira::test
