#include "main/focus_keys.h"
#include "quick_harness.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// A button that hides once pressed, a text field, a plain button and a popup with a row, as the
// pages have them.
constexpr auto kWindow = R"(
import QtQuick
import QtQuick.Controls
ApplicationWindow {
    width: 400; height: 400; visible: true
    property int learnt: 0
    property int opened: 0
    property int rows: 0
    property bool busy: false
    property alias typed: field.text
    Column {
        Button { objectName: "learn"; text: "Learn"; visible: learnt === 0; onClicked: learnt++ }
        TextArea { id: field; objectName: "field"; width: 200 }
        Button { objectName: "open"; text: "Open"; onClicked: { opened++; popup.open() } }
        Button { objectName: "work"; text: "Work"; enabled: !busy; onClicked: busy = true }
    }
    Popup {
        id: popup
        objectName: "popup"
        modal: true
        focus: true
        ItemDelegate { objectName: "row"; text: "Row"; focus: true; visible: rows === 0; onClicked: rows++ }
    }
}
)";

} // namespace

class TestFocusKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keysMeetTheFocusedControl() {
        QQmlApplicationEngine engine;
        engine.loadData(kWindow);
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        tovira::routeKeysToFocus(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->requestActivate();
        QTRY_VERIFY(window->isActive());

        // A button pressed by Space hides; a second Space or Enter on it does nothing; Tab moves on.
        tovira::test::findItem(window, "learn")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Space);
        QCOMPARE(window->property("learnt").toInt(), 1);
        QTest::keyClick(window, Qt::Key_Space);
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(window->property("learnt").toInt(), 1);
        QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(window->activeFocusItem()->objectName(), "field");

        // Tab leaves the text field without typing into it.
        for (const char letter : QByteArray("casa"))
            QTest::keyClick(window, letter);
        QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(window->property("typed").toString(), "casa");
        QCOMPARE(window->activeFocusItem()->objectName(), "open");
        QTest::keyClick(window, Qt::Key_Backtab);
        QCOMPARE(window->activeFocusItem()->objectName(), "field");
        QTest::keyClick(window, Qt::Key_Tab);

        // Enter presses a button, and a row inside a modal popup.
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(window->property("opened").toInt(), 1);
        QTRY_COMPARE(window->activeFocusItem()->objectName(), "row");
        QTest::keyClick(window, Qt::Key_Enter);
        QCOMPARE(window->property("rows").toInt(), 1);
        // The row hid with the focus: Escape still closes its popup.
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(
            !engine.rootObjects().first()->findChild<QObject*>("popup")->property("visible").toBool());

        // A button disabled while it works has the focus again when it is done, with its ring.
        QQuickItem* work = tovira::test::findItem(window, "work");
        work->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(window->property("busy").toBool());
        QVERIFY(!work->hasActiveFocus());
        window->setProperty("busy", false);
        QTRY_VERIFY(work->hasActiveFocus());
        QVERIFY(work->property("visualFocus").toBool());
    }
};

QTEST_MAIN(TestFocusKeys)
#include "tst_focus_keys.moc"
