/*
 * Drives the running app window through the verbs page using key clicks only, against a reference
 * server started once for the whole run in a temporary data directory. initTestCase resets the app
 * data, prepares the application, switches to the real keyring and sets the API client's base URL
 * to the server before any test starts the app, so requests from the page go to that server. The
 * single test searches for a verb, opens it, moves between tenses, chips and sections, scrolls,
 * and returns to the list. It checks focus and visible items after each key with QTRY waits, since
 * the QML side updates asynchronously.
 */
#include "data/api/api_client.h"
#include "main/tovira_app.h"
#include "pages/verbs/verbs_page.h"
#include "quick_harness.h"
#include "real_keyring.h"
#include "support/server_process.h"
#include "test_env.h"

#include <QAccessible>
#include <QTemporaryDir>
#include <QTest>

using namespace tovira;

// The verbs page as a person uses it, by keyboard alone, in the running window against the
// reference server.
class TestVerbsPageUi : public QObject {
    Q_OBJECT
    QTemporaryDir m_data;
    // Reference server process, started in initTestCase with m_data's path as its data directory;
    // its base URL is handed to the API client singleton.
    ServerProcess m_reference;

    // Reads the accessible names of formRow0, formRow1, … under the given tense item, stopping at
    // the first missing index, so the list holds the rows in order as a screen reader would name
    // them; a gap in the numbering would cut the list short.
    static QStringList shownForms(QQuickItem* tense) {
        QStringList forms;
        for (int i = 0; QQuickItem* row = test::findItem(tense, QStringLiteral("formRow%1").arg(i)); ++i)
            forms.append(QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name));
        return forms;
    }

private Q_SLOTS:
    void initTestCase() {
        test::freshAppData();
        prepareApplication();
        test::useRealKeyring(this);
        // A failed check in initTestCase ends the whole run, so no test function runs without a
        // server.
        QVERIFY(m_reference.start(m_data.path()));
        api::ApiClient::instance().setBaseUrl(m_reference.baseUrl());
    }

    void aFormToItsVerbByKeyboard() {
        QQmlApplicationEngine engine;
        startApp(engine);
        QQuickWindow* window = test::rootWindow(engine);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->requestActivate();
        QTRY_VERIFY(window->isActive());
        // Ctrl+5 is expected to bring up the verbs page; the controller object only exists once
        // the page has loaded, hence the wait before the cast.
        QTest::keyClick(window, Qt::Key_5, Qt::ControlModifier);
        QTRY_VERIFY(test::findObject(window, "verbsController"));
        auto* controller = qobject_cast<VerbsPage*>(test::findObject(window, "verbsController"));
        // Waits for the verb list to arrive from the server before typing, so the search filters
        // real data rather than an empty list.
        QTRY_VERIFY(controller->verbCount() > 0);

        // Typing goes to the search field at once.
        QTRY_COMPARE(window->activeFocusItem()->objectName(), "verbSearch");
        // With "pus" typed, pôr must appear in row index 1, so one Down moves current() from 0 to
        // 1 before Return opens that verb.
        for (const char key : {'p', 'u', 's'})
            QTest::keyClick(window, key);
        QTRY_VERIFY(test::findItem(window, "verbRow1"));
        QTRY_VERIFY(test::findItem(window, "verbRow1")->property("entry").toMap().value("verb") ==
                    QStringLiteral("pôr"));
        QTest::keyClick(window, Qt::Key_Down);
        QCOMPARE(controller->current(), 1);
        QTest::keyClick(window, Qt::Key_Return);

        QTRY_VERIFY(test::findItem(window, "verbDetailPage"));
        QQuickItem* detail = test::findItem(window, "verbDetailPage");
        QTRY_VERIFY(detail->isVisible() && test::findItem(detail, "verbTitle"));
        QCOMPARE(test::findItem(detail, "verbTitle")->property("text").toString(), QStringLiteral("pôr"));
        QTRY_VERIFY(test::findItem(detail, "tense_presente"));

        // Left changes the shown tense from presente to pps; only one tense item exists at a time,
        // which the absence of presente confirms.
        QTest::keyClick(window, Qt::Key_Left);
        QTRY_VERIFY(test::findItem(detail, "tense_pps"));
        QVERIFY(!test::findItem(detail, "tense_presente"));
        // The five expected rows each pair a pronoun with its form, and there is no row for vós.
        QCOMPARE(shownForms(test::findItem(detail, "tense_pps")),
                 QStringList({QStringLiteral("eu pus"), QStringLiteral("tu puseste"),
                              QStringLiteral("ele/ela pôs"), QStringLiteral("nós pusemos"),
                              QStringLiteral("eles/elas puseram")}));

        // From a form's speaker, → takes the focus to the chip of the group it shows.
        test::findItem(test::findItem(detail, "tense_pps"), "formSpeaker")
            ->forceActiveFocus(Qt::TabFocusReason);
        // Right both switches the tense back to presente and moves focus from the speaker to the
        // group chip, which must be current and show keyboard focus.
        QTest::keyClick(window, Qt::Key_Right);
        QTRY_VERIFY(test::findItem(detail, "tense_presente"));
        QQuickItem* focused = window->activeFocusItem();
        QVERIFY(focused && focused->objectName().startsWith("groupChip_"));
        QVERIFY(focused->property("current").toBool());
        QVERIFY(focused->property("visualFocus").toBool());
        // Left from the chip returns to pps, and focus lands on a different chip that is now the
        // current one.
        QTest::keyClick(window, Qt::Key_Left);
        QTRY_VERIFY(test::findItem(detail, "tense_pps"));
        QVERIFY(window->activeFocusItem() != focused &&
                window->activeFocusItem()->property("current").toBool());

        // 3 brings the forms to the top and highlights their chip; scrolling back up keeps it.
        QTest::keyClick(window, Qt::Key_3);
        // Key 3 maps to sectionChip2, the third chip counted from 0; the 300 ms wait lets the
        // scroll settle before contentY is set back to 0 by hand, which must leave the highlight
        // on that chip.
        QQuickItem* list = test::findItem(detail, "verbDetailList");
        QTRY_VERIFY(list->property("contentY").toReal() > 0);
        QVERIFY(test::findItem(detail, "sectionChip2")->property("current").toBool());
        QTest::qWait(300);
        list->setProperty("contentY", 0);
        QVERIFY(test::findItem(detail, "sectionChip2")->property("current").toBool());

        // Page Down scrolls without a pointer, and Page Up comes back.
        QTest::keyClick(window, Qt::Key_PageDown);
        // Page Down and Page Up must work on the detail list with no pointer; Page Up has to
        // return exactly to 0.
        QTRY_VERIFY(list->property("contentY").toReal() > 0);
        QTest::keyClick(window, Qt::Key_PageUp);
        QTRY_COMPARE(list->property("contentY").toReal(), 0.0);

        // Esc goes back to the list, with the typing in the search field again.
        QTest::keyClick(window, Qt::Key_Escape);
        // Escape closes the detail page and hands keyboard focus back to the search field.
        QTRY_VERIFY(!test::findItem(window, "verbDetailPage"));
        QTRY_COMPARE(window->activeFocusItem()->objectName(), "verbSearch");
    }
};

// QTEST_MAIN gives this test a GUI application, unlike the GUI-less unit tests, so a window can be
// shown and activated.
QTEST_MAIN(TestVerbsPageUi)
#include "tst_verbs_page_ui.moc"
