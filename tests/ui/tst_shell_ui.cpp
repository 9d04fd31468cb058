/*
 * Drives the whole app window through Qt Test: each test slot builds its own
 * QQmlApplicationEngine, starts the app in it with start(), then finds items by object name
 * through the test helpers and clicks them, types keys or invokes QML functions, and waits with
 * QTRY_* for the asynchronous result. initTestCase runs once before every other slot; it makes a
 * fresh app data directory, keeps its path in m_dir and registers the generated plugins, so all
 * later slots share that directory and the settings and theme files written there. The checks
 * cover the current page index, drawer and dialog state, focus and tooltips, banner text, the
 * reader's stack depth and the pairing prompt's banners. Some slots collect Qt warnings and fail
 * if any were logged.
 */
#include "data/api/api_client.h"
#include "main/tovira_app.h"
#include "platform/plugin_registry.h"
#include "quick_harness.h"
#include "register_generated_plugins.h"
#include "test_env.h"
#include "theme/theme.h"
#include "widgets/banner/banners.h"
#include "widgets/pairing/pair_prompt.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace tovira;

class TestShellUi : public QObject {
    Q_OBJECT
    QString m_dir;

    // The app's window, shown and active, so that keys reach it.
    void start(QQmlApplicationEngine& engine) {
        startApp(engine);
        QQuickWindow* window = test::rootWindow(engine);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // requestActivate is only a request to the window system; QTRY_VERIFY polls until it is
        // granted or the default QTRY timeout of five seconds runs out.
        window->requestActivate();
        QTRY_VERIFY(window->isActive());
    }

    // Precondition: the shell has already created the object named "pages"; findObject's result is
    // used without a check.
    static int currentPage(QQuickWindow* window) {
        return test::findObject(window, "pages")->property("currentIndex").toInt();
    }

private Q_SLOTS:
    // Runs once before all slots. m_dir is kept so later slots can read and overwrite files in the
    // app data directory.
    void initTestCase() {
        m_dir = test::freshAppData();
        prepareApplication();
        // The name passed in carries the process id, so each run of this binary gets a name of its
        // own.
        host::RegisterGeneratedPlugins(
            PluginRegistry::instance(),
            {QString(), QStringLiteral("tovira-test-ui-%1").arg(QCoreApplication::applicationPid())}, this);
    }

    // Starts from the expected defaults: title "Tovira", dark theme and page index 2. The
    // WarningCollector covers the whole slot, so any warning from QML during these steps fails it
    // at the end.
    void switchPagesOpenTheDrawerAndToggleTheTheme() {
        test::WarningCollector warnings;
        QQmlApplicationEngine engine;
        start(engine);
        QQuickWindow* window = test::rootWindow(engine);
        QCOMPARE(window->title(), "Tovira");
        QVERIFY(!theme::isLight());
        QCOMPARE(currentPage(window), 2);

        // The order goes both up and down the bar, so every click changes the index; the last, 6,
        // is the page whose drawer button is used below.
        for (int page : {0, 3, 1, 6}) {
            test::click(test::findItem(window, QStringLiteral("barItem%1").arg(page)));
            QTRY_COMPARE(currentPage(window), page);
        }

        // The drawer opens from the title's menu button of the current page.
        // Made right after the first frame.
        QObject* drawer = nullptr;
        // The assignment inside the condition keeps the pointer once the drawer exists, since
        // QTRY_VERIFY re-evaluates the expression until it is true.
        QTRY_VERIFY((drawer = test::findObject(window, "appDrawer")) != nullptr);
        // Takes the seventh child of the pages item, which after the loop above is the page left
        // current.
        QQuickItem* page = test::findItem(window, "pages")->childItems().at(6);
        QQuickItem* menuButton = page->findChild<QQuickItem*>("drawerButton");
        QVERIFY(menuButton);
        test::click(menuButton);
        QTRY_VERIFY(drawer->property("opened").toBool());

        // "Theme" switches colours and leaves the drawer open.
        test::click(test::findItem(window, "linkTheme"));
        QVERIFY(theme::isLight());
        // The choice is written at once to the app data directory as a JSON string.
        QCOMPARE(test::readFile(m_dir + "/tv_theme.json"), QByteArray("\"light\""));
        // Gives a close triggered by the click time to take effect before visible is read.
        QTest::qWait(50);
        QVERIFY(drawer->property("visible").toBool());

        // "How it works" closes the drawer first, then shows the dialog.
        test::click(test::findItem(window, "linkHowItWorks"));
        QObject* dialog = test::findObject(window, "howItWorks");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTRY_VERIFY(!drawer->property("visible").toBool());
        test::click(test::findItem(window, "gotIt"));
        QTRY_VERIFY(!dialog->property("visible").toBool());

        // The theme state outlives this engine; toggling it back leaves it dark for the next
        // slots.
        theme::toggleTheme();
        QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join('\n')));
    }

    // The bar's icons are outlined glyphs of their own font, filled when selected: a glyph
    // missing from the bundled font would come from another font, a wrong picture.
    void barIconsAreOutlinedUntilSelected() {
        QQmlApplicationEngine engine;
        start(engine);
        QQuickWindow* window = test::rootWindow(engine);
        for (int index = 0; index < 7; ++index) {
            QQuickItem* item = test::findItem(window, QStringLiteral("barItem%1").arg(index));
            QObject* icon = nullptr;
            // Each child without an "outlined" property gives an invalid QVariant and is skipped;
            // if several have it, the last one found wins.
            for (QObject* child : item->findChildren<QObject*>())
                if (child->property("outlined").isValid())
                    icon = child;
            QVERIFY(icon);
            // Only the icon of the current page is filled; at start that is index 2, so six icons
            // must be outlined.
            const bool selected = index == currentPage(window);
            QCOMPARE(icon->property("outlined").toBool(), !selected);
            const QFont font = icon->property("font").value<QFont>();
            // QFontInfo reports the family actually resolved, so a missing bundled font would show
            // up as another family name here.
            QCOMPARE(QFontInfo(font).family(),
                     selected ? QStringLiteral("Material Icons") : QStringLiteral("Material Icons Outlined"));
            // Only the first character of the icon's text is tested against the font's glyphs.
            QVERIFY(QFontMetricsF(font).inFont(icon->property("text").toString().at(0)));
        }
    }

    // The drawer and its dialog by keyboard: they take the focus when they open, Tab walks their
    // controls, Escape closes them.
    void theDrawerAndItsDialogByKeyboard() {
        QQmlApplicationEngine engine;
        start(engine);
        QQuickWindow* window = test::rootWindow(engine);
        QObject* drawer = nullptr;
        QTRY_VERIFY((drawer = test::findObject(window, "appDrawer")) != nullptr);
        // invokeMethod calls the QML function openDrawer declared on the root window, by name.
        QMetaObject::invokeMethod(window, "openDrawer");
        QTRY_VERIFY(drawer->property("opened").toBool());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!drawer->property("visible").toBool());

        // Space, then Enter, on a focused row opens the dialog.
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            QMetaObject::invokeMethod(window, "openDrawer");
            QTRY_VERIFY(drawer->property("opened").toBool());
            // At most 30 Tabs; the loop stops as soon as the row has focus, and the QCOMPARE after
            // it fails if it never got there.
            for (int i = 0; i < 30 && window->activeFocusItem()->objectName() != "linkHowItWorks"; ++i)
                QTest::keyClick(window, Qt::Key_Tab);
            QCOMPARE(window->activeFocusItem()->objectName(), "linkHowItWorks");
            QTest::keyClick(window, key);
            QObject* dialog = nullptr;
            QTRY_VERIFY((dialog = test::findObject(window, "howItWorks")) &&
                        dialog->property("opened").toBool());
            QTest::keyClick(window, Qt::Key_Escape);
            QTRY_VERIFY(!dialog->property("visible").toBool());
        }

        // In a short window, Page Down reads on in the dialog.
        window->resize(480, 400);
        // The window was just shrunk to 480 by 400, so the dialog's body is taller than its view
        // and can scroll.
        QMetaObject::invokeMethod(window, "openDrawer");
        QTRY_VERIFY(drawer->property("opened").toBool());
        for (int i = 0; i < 30 && window->activeFocusItem()->objectName() != "linkHowItWorks"; ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        QTest::keyClick(window, Qt::Key_Return);
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = test::findObject(window, "howItWorks")) && dialog->property("opened").toBool());
        // The scrollable body exposes its text as contentItem; contentY is read from that object.
        QObject* text = test::findObject(window, "howItWorksBody")->property("contentItem").value<QObject*>();
        QCOMPARE(text->property("contentY").toReal(), 0.0);
        QTest::keyClick(window, Qt::Key_PageDown);
        QTRY_VERIFY(text->property("contentY").toReal() > 0);
    }

    // Tab through every page: each control the keyboard reaches has a name for screen readers
    // and shows a ring.
    void everyControlTabReachesIsNamedAndShowsARing() {
        // The helper returns one line per faulty control, so the failure message lists them all.
        QQmlApplicationEngine engine;
        start(engine);
        const QStringList faults = test::controlsWithoutNameOrRing(test::rootWindow(engine));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // In a short window, every control Tab reaches is scrolled into view, and Page Down scrolls
    // the page shown, not one behind it.
    void tabKeepsTheFocusInViewAndPageDownScrolls() {
        QQmlApplicationEngine engine;
        start(engine);
        QQuickWindow* window = test::rootWindow(engine);
        window->resize(480, 400);
        QStringList hidden;
        for (int page = 0; page < 7; ++page) {
            // Ctrl+1 to Ctrl+7 select pages 0 to 6; adding page to Qt::Key_1 works because the
            // digit key codes are consecutive.
            QTest::keyClick(window, Qt::Key(Qt::Key_1 + page), Qt::ControlModifier);
            QTRY_COMPARE(currentPage(window), page);
            auto* slot =
                qobject_cast<QQuickItem*>(test::findObject(window, QStringLiteral("pageSlot%1").arg(page)));
            QVERIFY(slot);
            // Lets the page switch settle before tabbing starts.
            QTest::qWait(100);
            // 60 Tabs per page; a null or hidden focus item, or one outside this page's slot (such
            // as the bar), is skipped rather than judged.
            for (int i = 0; i < 60; ++i) {
                QTest::keyClick(window, Qt::Key_Tab);
                QQuickItem* focused = window->activeFocusItem();
                if (!focused || !focused->isVisible() || !slot->isAncestorOf(focused))
                    continue;
                // Only the centre of the focused control must lie inside the slot, so a control
                // partly clipped at an edge still passes.
                const QRectF at = focused->mapRectToItem(slot, focused->boundingRect());
                if (!slot->boundingRect().contains(at.center())) {
                    const QString name = QStringLiteral("page %1: %2").arg(page).arg(focused->objectName());
                    // Tab may cycle through the same control several times in 60 presses, so each
                    // name is recorded once.
                    if (!hidden.contains(name))
                        hidden.append(name);
                }
            }
        }
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join('\n')));

        // The settings page is longer than the window; the translate page behind it keeps still.
        auto* settings = test::findObject(window, "settingsList");
        auto* translate = test::findObject(window, "translateScroller");
        QVERIFY(settings && translate);
        settings->setProperty("contentY", 0);
        translate->setProperty("contentY", 0);
        // The loop left page 6 current; moving focus to the content item keeps Page Down from
        // going to the control the loop left focused.
        window->contentItem()->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_PageDown);
        // More than 200 pixels, more than one step of a few lines could give.
        QTRY_VERIFY(settings->property("contentY").toReal() > 200);
        QCOMPARE(translate->property("contentY").toReal(), 0.0);
        QTest::keyClick(window, Qt::Key_PageUp);
        QTRY_COMPARE(settings->property("contentY").toReal(), 0.0);

        // So does the drawer, longer than this window.
        QMetaObject::invokeMethod(window, "openDrawer");
        QObject* drawer = test::findObject(window, "appDrawer");
        QTRY_VERIFY(drawer->property("opened").toBool());
        auto* panel = drawer->property("contentItem").value<QQuickItem*>();
        // Twenty Tabs inside the open drawer; each focused item's centre must lie inside the
        // drawer's panel, and focused is used without a null check.
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            QQuickItem* focused = window->activeFocusItem();
            const QRectF at = focused->mapRectToItem(panel, focused->boundingRect());
            QVERIFY2(panel->boundingRect().contains(at.center()), qPrintable(focused->objectName()));
        }
    }

    // Text from the user or a server is never read as markup: "<b>" stays two brackets and a
    // letter, and an image tag fetches nothing.
    void aBannerShowsMarkupAsWritten() {
        QQmlApplicationEngine engine;
        start(engine);
        QQuickWindow* window = test::rootWindow(engine);
        const QString typed = QStringLiteral("«<b>xyz</b>» is not a verb we can conjugate.");
        Banners::instance().show(typed);
        QQuickItem* label = test::findItem(window, "bannerText");
        QVERIFY(label);
        // The text property must hold the typed string unchanged, tags included.
        QTRY_COMPARE(label->property("text").toString(), typed);
        const QFontMetricsF metrics(label->property("font").value<QFont>());
        // Within 2 pixels of the plain-text advance of the whole string; read as rich text, the
        // tags would drop out of the width and the bold part change it.
        QVERIFY2(qAbs(label->implicitWidth() - metrics.horizontalAdvance(typed)) < 2,
                 qPrintable(QString::number(label->implicitWidth())));
    }

    void theReaderOpensOverTheShellAndGoesBack() {
        QQmlApplicationEngine engine;
        start(engine);
        QQuickWindow* window = test::rootWindow(engine);
        QMetaObject::invokeMethod(window, "openDrawer");
        QObject* drawer = test::findObject(window, "appDrawer");
        QTRY_VERIFY(drawer->property("opened").toBool());
        test::click(test::findItem(window, "linkReader"));
        QObject* screens = test::findObject(window, "screens");
        // The reader is pushed on the screens stack above the shell, so the depth goes from 1 to
        // 2.
        QTRY_COMPARE(screens->property("depth").toInt(), 2);
        QTRY_VERIFY(!drawer->property("visible").toBool());
        QQuickItem* back = nullptr;
        QTRY_VERIFY((back = test::findItem(window, "backButton")) != nullptr);
        // Waits for the push transition to end, so the back click is not made while the stack is
        // busy.
        QTRY_VERIFY(!screens->property("busy").toBool());
        test::click(back);
        QTRY_COMPARE(screens->property("depth").toInt(), 1);
    }

    // A text shared with the app is shown, not left under the reader; the page keys do not
    // switch pages unseen under it.
    void aSharedTextMakesTheReaderGiveWay() {
        QQmlApplicationEngine engine;
        start(engine);
        QQuickWindow* window = test::rootWindow(engine);
        // Page 3 is made current first, so a page switch under the reader would show as a changed
        // index.
        test::click(test::findItem(window, "barItem3"));
        QMetaObject::invokeMethod(window, "openDrawer");
        QObject* drawer = nullptr;
        QTRY_VERIFY((drawer = test::findObject(window, "appDrawer")) && drawer->property("opened").toBool());
        test::click(test::findItem(window, "linkReader"));
        QObject* screens = test::findObject(window, "screens");
        QTRY_COMPARE(screens->property("depth").toInt(), 2);
        QTRY_VERIFY(!screens->property("busy").toBool());
        // Ctrl+1 would select page 0, but with the reader on top the index must stay 3.
        QTest::keyClick(window, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(currentPage(window), 3);

        // Calls the shell controller as a share link from outside would, with a text to look up.
        QMetaObject::invokeMethod(test::findObject(window, "shellController"), "handle",
                                  Q_ARG(QString, "tovira://share?text=casa"));
        QTRY_COMPARE(screens->property("depth").toInt(), 1);
        // The shared text lands on page index 2, leaving the page chosen before.
        QCOMPARE(currentPage(window), 2);
    }

    // The text of the tooltip on screen, if one is.
    static QString shownToolTip(QQuickItem* item) {
        // Depth-first search from item: a visible QQuickPopupItem whose parent object is a
        // QQuickToolTip yields that tooltip's text; the first nonempty text in child order wins,
        // and none gives an empty string.
        if (item->isVisible() && item->inherits("QQuickPopupItem") && item->parent() &&
            item->parent()->inherits("QQuickToolTip"))
            return item->parent()->property("text").toString();
        for (QQuickItem* child : item->childItems())
            if (const QString text = shownToolTip(child); !text.isEmpty())
                return text;
        return {};
    }

    // An icon button says what it does when the keyboard reaches it, as when the pointer rests on it.
    void aFocusedIconButtonShowsItsTooltip() {
        QQmlApplicationEngine engine;
        start(engine);
        QQuickWindow* window = test::rootWindow(engine);
        QQuickItem* menu = test::findItem(window, "drawerButton");
        // Up to 40 Tabs; the loop stops only on the exact item findItem returned, while the check
        // after it accepts any item of that name.
        for (int i = 0; i < 40 && window->activeFocusItem() != menu; ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY(window->activeFocusItem() && window->activeFocusItem()->objectName() == "drawerButton");
        QTRY_COMPARE(shownToolTip(window->contentItem()), QStringLiteral("Menu"));
        QTest::keyClick(window, Qt::Key_Tab);
        // Tabbing on must hide the tooltip or replace it with another one.
        QTRY_VERIFY(shownToolTip(window->contentItem()) != QStringLiteral("Menu"));
    }

    void keyboardSwitchesPages() {
        QQmlApplicationEngine engine;
        start(engine);
        QQuickWindow* window = test::rootWindow(engine);
        // The shortcut digits count from 1, so Ctrl+4 selects index 3.
        QTest::keyClick(window, Qt::Key_4, Qt::ControlModifier);
        QTRY_COMPARE(currentPage(window), 3);
    }

    void startsWithDefaultsFromBrokenFiles() {
        // Neither file is valid JSON: the first starts with control bytes, the second is cut off
        // before its closing brace.
        test::writeFile(m_dir + "/tv_settings.json", "\x7f\x00garbage{{{");
        test::writeFile(m_dir + "/tv_theme.json", "{\"not\": \"a theme\"");
        // Changes the in-memory theme state before start, so the dark check afterwards reflects
        // what startup chose from the broken file.
        theme::themeNotifier().set(true);
        test::WarningCollector warnings;
        QQmlApplicationEngine engine;
        start(engine);
        QVERIFY(!theme::isLight());
        QCOMPARE(currentPage(test::rootWindow(engine)), 2);
        // Broken files must be replaced by defaults quietly, without a single warning.
        QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join('\n')));
    }

    // One run with the prompt on screen and one hidden; the expected banner count depends on this
    // column.
    void thePairingPromptSpeaksOnlyWhileOnScreen_data() {
        QTest::addColumn<bool>("shown");
        QTest::newRow("on screen") << true;
        QTest::newRow("hidden") << false;
    }

    void thePairingPromptSpeaksOnlyWhileOnScreen() {
        QFETCH(bool, shown);
        // Nothing listens there: "Start here" fails with "No connection".
        api::ApiClient::instance().setBaseUrl("http://127.0.0.1:9");
        // A bare PairPrompt, with no window; only its shown flag says whether it is on screen.
        PairPrompt prompt;
        prompt.setShown(shown);
        QSignalSpy banners(&Banners::instance(), &Banners::shown);
        QSignalSpy busy(&prompt, &PairPrompt::busyChanged);
        prompt.startHere();
        // Exactly two busyChanged signals: one entering the busy state and one leaving it after
        // the request fails.
        QTRY_COMPARE(busy.count(), 2); // busy, then the buttons come back
        QVERIFY(!prompt.busy());
        // The failure reaches Banners only while the prompt is shown: one banner on screen, none
        // hidden.
        QCOMPARE(banners.count(), shown ? 1 : 0);
    }
};

// Creates the application object and runs each private slot in declaration order, each data
// function feeding the slot of the same name.
QTEST_MAIN(TestShellUi)
#include "tst_shell_ui.moc"
