/*
 * Runs the translate page inside the full app window against a reference server that initTestCase
 * starts once over a temporary data directory, with the API client pointed at its base URL and a
 * real keyring in use. Tests drive the page by key clicks and mouse clicks, then check both the
 * QML items, found by object name through text() and shown(), and the TranslatePage controller
 * found under the name translateController. Both slots share that one server for the whole run.
 */
#include "data/api/api_client.h"
#include "main/tovira_app.h"
#include "pages/translate/translate_page.h"
#include "quick_harness.h"
#include "real_keyring.h"
#include "support/server_process.h"
#include "test_env.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace tovira;
using namespace Qt::Literals::StringLiterals;

// The translate page in the running window, by keyboard, against the reference server.
class TestTranslateUi : public QObject {
    Q_OBJECT
    QTemporaryDir m_data;
    // Started once in initTestCase on m_data's path and kept for every slot.
    ServerProcess m_reference;

    // A missing item gives an empty string, so it fails a comparison instead of dereferencing
    // null.
    static QString text(QQuickWindow* window, const QString& name) {
        QQuickItem* item = test::findItem(window, name);
        return item ? item->property("text").toString() : QString();
    }

    // A missing item counts as not shown.
    static bool shown(QQuickWindow* window, const QString& name) {
        QQuickItem* item = test::findItem(window, name);
        return item && item->isVisible();
    }

    // The window, tall enough for the whole page, active.
    static QQuickWindow* open(QQmlApplicationEngine& engine) { return test::openApp(engine, {480, 1400}); }

private Q_SLOTS:
    void initTestCase() {
        test::freshAppData();
        prepareApplication();
        test::useRealKeyring(this);
        // If the server does not start, initTestCase fails and Qt Test runs none of the other
        // slots.
        QVERIFY(m_reference.start(m_data.path()));
        api::ApiClient::instance().setBaseUrl(m_reference.baseUrl());
    }

    void typeASentenceAndReadTheResult() {
        QQmlApplicationEngine engine;
        QQuickWindow* window = open(engine);
        QVERIFY(window);
        // The start page.
        QTRY_VERIFY(shown(window, u"translatePage"_s));
        // Exactly one TranslatePage object is in the window.
        QCOMPARE(window->findChildren<TranslatePage*>().size(), 1);
        auto* controller = qobject_cast<TranslatePage*>(test::findObject(window, u"translateController"_s));
        QVERIFY(controller);
        QVERIFY(shown(window, u"pasteLink"_s));
        QVERIFY(shown(window, u"readerLink"_s));

        // Ctrl+L moves the focus to the input field.
        QTest::keyClick(window, Qt::Key_L, Qt::ControlModifier);
        QTRY_COMPARE(window->activeFocusItem()->objectName(), u"translateInput"_s);
        // Each byte of the sentence is sent as a separate key click; the literal's size excludes
        // its terminating null.
        for (const char key : QByteArrayLiteral("Eu estou fazendo o jantar."))
            QTest::keyClick(window, key);
        QCOMPARE(controller->input(), u"Eu estou fazendo o jantar."_s);
        QVERIFY(!shown(window, u"pasteLink"_s));
        // Up to 30 seconds: the request goes out only after the typing pause, then waits on the
        // server.
        QTRY_VERIFY_WITH_TIMEOUT(controller->hasResult(), 30000); // after the typing pause
        QTRY_VERIFY(!controller->busy());

        QTRY_VERIFY(shown(window, u"translateResult"_s));
        QCOMPARE(text(window, u"resultText"_s), controller->result()->translation);
        QVERIFY(!text(window, u"resultText"_s).isEmpty());
        QVERIFY(text(window, u"resultMeta"_s).contains(u"literally: "_s));
        QVERIFY(shown(window, u"corrections"_s));
        QCOMPARE(text(window, u"correctedSource"_s), u"Eu estou a fazer o jantar."_s);
        QCOMPARE(test::accessibleName(test::findItem(window, u"correction0"_s)),
                 u"estou fazendo → estou a fazer, Brazilian usage"_s);
        QVERIFY(shown(window, u"speakResult"_s)); // pt->en speaks English
        QCOMPARE(test::accessibleName(test::findItem(window, u"learnButton"_s)), u"Learn this word"_s);
        QVERIFY(!shown(window, u"phrasebook"_s));
        QTRY_VERIFY(shown(window, u"historyRow0"_s));
        QCOMPARE(test::accessibleName(test::findItem(window, u"historyRow0"_s)),
                 u"Eu estou fazendo o jantar. — "_s + controller->result()->translation);

        // The clear button empties the page but keeps the history; ↑ brings the sentence back.
        test::click(test::findItem(window, u"clearInput"_s));
        QTRY_VERIFY(!controller->hasResult());
        QCOMPARE(text(window, u"translateInput"_s), QString());
        QTRY_VERIFY(window->activeFocusItem() &&
                    window->activeFocusItem()->objectName() == u"translateInput"_s);
        QTest::keyClick(window, Qt::Key_Up);
        QCOMPARE(text(window, u"translateInput"_s), u"Eu estou fazendo o jantar."_s);
        // Restoring the sentence with the Up key must not start the typing pause.
        QVERIFY(!controller->debouncing());

        // Ctrl+Enter translates at once; Ctrl+Shift+S swaps once a language is chosen.
        QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(controller->hasResult());
        // The chip's menu is made on the first click, and opens again after that.
        for (const QString& from : {u"en"_s, u"pt"_s}) {
            test::click(test::findItem(window, u"fromChip"_s));
            QQuickItem* choice = nullptr;
            QTRY_VERIFY((choice = test::findItem(window, u"fromChip_"_s + from)) && choice->isVisible() &&
                        choice->height() > 0);
            test::click(choice);
            QTRY_COMPARE(controller->fromLang(), from);
            QTRY_VERIFY(!choice->isVisible());
        }
        QTRY_VERIFY(!controller->busy());
        // Swap trace: from "pt" and to "en" become from "en" and to "pt".
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(controller->fromLang(), u"en"_s);
        QCOMPARE(controller->toLang(), u"pt"_s);
        QTRY_VERIFY(!controller->busy());
        QCOMPARE(test::accessibleName(test::findItem(window, u"fromChip"_s)), u"From: EN"_s);

        // The camera button's sheet opens, and Esc closes it.
        test::click(test::findItem(window, u"photoButton"_s));
        QObject* sheet = nullptr;
        QTRY_VERIFY((sheet = test::findObject(window, u"translatePhotoSheet"_s)) &&
                    sheet->property("opened").toBool());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!sheet->property("visible").toBool());

        // A long text scrolls inside the field, above the row of buttons.
        QQuickItem* input = test::findItem(window, u"translateInput"_s);
        QQuickItem* field = test::findItem(window, u"translateInputScroll"_s);
        // Thirty lines joined by newlines, far more than the field shows.
        input->setProperty("text", QStringList(30, u"Uma linha."_s).join(u'\n'));
        QTRY_VERIFY(input->height() > 2 * field->height());
        const QQuickItem* photo = test::findItem(window, u"photoButton"_s);
        // In scene coordinates the photo button's top must not rise above the field's bottom edge.
        QVERIFY(photo->mapToScene({0, 0}).y() >= field->mapToScene({0, field->height()}).y());
        test::click(test::findItem(window, u"clearInput"_s));
        QTRY_COMPARE(text(window, u"translateInput"_s), QString());

        // The link to the reader pushes a screen over the shell.
        auto* screens = test::findItem(window, u"screens"_s);
        // The depth is read first, so the check holds whatever screens are already stacked.
        const int depth = screens->property("depth").toInt();
        test::click(test::findItem(window, u"readerLink"_s));
        QTRY_COMPARE(screens->property("depth").toInt(), depth + 1);
    }

    // Enter on a recent row translates it again; the row moves to the top, and the focus with it.
    void theFocusFollowsARecentRowToTheTop() {
        QQmlApplicationEngine engine;
        QQuickWindow* window = open(engine);
        QVERIFY(window);
        auto* controller = qobject_cast<TranslatePage*>(test::findObject(window, u"translateController"_s));
        QVERIFY(controller);
        for (const QString& sentence : {u"Bom dia."_s, u"Boa noite."_s}) {
            // Types and translates through the controller directly, skipping the typing pause.
            controller->onTyped(sentence);
            controller->translateNow();
            QTRY_VERIFY(controller->hasResult() && !controller->busy());
            // The newest entry comes first, so after both sentences "Boa noite." is row 0.
            QTRY_COMPARE(controller->history().first().src, sentence);
        }

        QQuickItem* older = test::findItem(window, u"historyRow1"_s);
        // The accessible name is the source, " — ", then the translation; section keeps the part
        // before the separator.
        QCOMPARE(test::accessibleName(older).section(u" — "_s, 0, 0), u"Bom dia."_s);
        // A Tab focus reason lets the row show visual focus, which the last check reads.
        older->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(controller->history().first().src, u"Bom dia."_s);
        QTRY_VERIFY(window->activeFocusItem() && window->activeFocusItem()->objectName() == u"historyRow0"_s);
        QCOMPARE(test::accessibleName(window->activeFocusItem()).section(u" — "_s, 0, 0), u"Bom dia."_s);
        QVERIFY(window->activeFocusItem()->property("visualFocus").toBool());
    }
};

// Creates the application object and runs each private slot in declaration order.
QTEST_MAIN(TestTranslateUi)
#include "tst_translate_ui.moc"
