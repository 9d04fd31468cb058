/*
 * Drives the reader in the running window by keyboard, against a scripted server. For /api/read,
 * the server sends back the posted text with three fixed words: "Bom" known, "dia" in the deck,
 * and "vizinho" new, with a noun tag and a gloss. The one test goes from the drawer to the reader,
 * types a text, submits it with Ctrl+Return, and Tabs word by word through the body. It opens the
 * third word's sheet, learns the word, and closes the sheet and then the reader with Escape.
 * Warnings are collected for the whole run and must stay empty.
 */
#include "data/api/api_client.h"
#include "main/tovira_app.h"
#include "pages/reader/read_page.h"
#include "quick_harness.h"
#include "scripted_server.h"
#include "test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>

using namespace tovira;
using namespace Qt::Literals::StringLiterals;
using tovira::test::ScriptedServer;

// The reader in the running window, driven by the keyboard: from the drawer, a text read, its
// marked words walked with Tab and one opened with Enter.
class TestReadPageUi : public QObject {
    Q_OBJECT
    std::unique_ptr<ScriptedServer> m_server;

    static QQuickItem* item(QQuickWindow* window, const QString& name) {
        return test::findItem(window, name);
    }

    // Returns an empty string when the item is missing, so comparisons fail instead of
    // dereferencing null.
    static QString text(QQuickWindow* window, const QString& name) {
        QQuickItem* found = item(window, name);
        return found ? found->property("text").toString() : QString();
    }

private Q_SLOTS:
    void initTestCase() {
        test::freshAppData();
        prepareApplication();
        // Any path other than /api/read gets "{}". The read reply echoes the request body's
        // "text", and its counts give one word per status.
        m_server = std::make_unique<ScriptedServer>([](const ScriptedServer::Request& request) {
            if (!request.target.startsWith("/api/read"))
                return ScriptedServer::Reply{ScriptedServer::answer(200, "{}")};
            const QString sent = QJsonDocument::fromJson(request.body).object().value("text").toString();
            const QJsonArray words{
                QJsonObject{{"surface", "Bom"}, {"lemma", "bom"}, {"gloss", "good"}, {"status", "known"}},
                QJsonObject{{"surface", "dia"}, {"lemma", "dia"}, {"gloss", "day"}, {"status", "in_deck"}},
                QJsonObject{{"surface", "vizinho"},
                            {"lemma", "vizinho"},
                            {"gloss", "neighbour"},
                            {"pos", "noun"},
                            {"status", "new"}}};
            const QJsonObject answer{{"text", sent},
                                     {"words", words},
                                     {"counts", QJsonObject{{"new", 1}, {"in_deck", 1}, {"known", 1}}}};
            return ScriptedServer::Reply{ScriptedServer::answer(200, QJsonDocument(answer).toJson())};
        });
        api::ApiClient::instance().setBaseUrl(m_server->url());
    }

    void readATextAndOpenAWordByKeyboard() {
        test::WarningCollector warnings;
        QQmlApplicationEngine engine;
        startApp(engine);
        QQuickWindow* window = test::rootWindow(engine);
        // Sized like a phone screen before it is shown.
        window->resize(480, 860);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->requestActivate();

        // Opens the drawer through the window's own openDrawer method, not by a key.
        QMetaObject::invokeMethod(window, "openDrawer");
        QObject* drawer = test::findObject(window, u"appDrawer"_s);
        QTRY_VERIFY(drawer->property("opened").toBool());
        test::click(item(window, u"linkReader"_s));
        QTRY_VERIFY(item(window, u"readInput"_s) && item(window, u"readInput"_s)->hasActiveFocus());
        auto* page = qobject_cast<ReadPage*>(test::findObject(window, u"readController"_s));
        QVERIFY(page);

        for (const char key : QByteArray("Bom dia, vizinho!"))
            QTest::keyClick(window, key);
        QCOMPARE(page->input(), u"Bom dia, vizinho!"_s);
        // "Bom dia, vizinho!" is 17 characters: "Bom " 4, "dia, " 5 and "vizinho!" 8. The 4000 is
        // the counter's limit.
        QCOMPARE(text(window, u"readCounter"_s), u"17 / 4000"_s);
        // Ctrl+Return sends the text; the field keeps focus while the result loads.
        QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(page->hasResult() && !page->busy());
        QTRY_VERIFY(item(window, u"readBody"_s)->isVisible());
        QCOMPARE(item(window, u"readBody"_s)->property("text").toString(), u"Bom dia, vizinho!"_s);
        // The in-deck legend reads its number from the reply's counts, which is 1.
        QTRY_VERIFY(item(window, u"legend_inDeck"_s));
        QCOMPARE(
            test::findItem(item(window, u"legend_inDeck"_s), u"legendText"_s)->property("text").toString(),
            u"in your deck 1"_s);

        // Tab leaves the field, passes the buttons and enters the body at its first word.
        for (int i = 0; i < 6 && !item(window, u"readBody"_s)->hasActiveFocus(); ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        // At most six Tabs are allowed to get from the field past the buttons into the body.
        QVERIFY(item(window, u"readBody"_s)->hasActiveFocus());
        QCOMPARE(page->currentWord(), 0);
        // Each Tab inside the body moves one marked word on, 0 to 1 to 2, rather than leaving it.
        QTest::keyClick(window, Qt::Key_Tab);
        QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(page->currentWord(), 2);
        // The spoken label is the word as written in the text, "!" included, followed by its
        // status.
        QCOMPARE(item(window, u"readBody"_s)->property("spokenWord").toString(), u"vizinho!, new"_s);
        QTest::keyClick(window, Qt::Key_Return);
        // Return opens the current word's sheet, filled with that word's lemma, gloss and part of
        // speech from the reply.
        QTRY_VERIFY(test::findObject(window, u"readWordSheet"_s)->property("opened").toBool());
        QCOMPARE(text(window, u"sheetLemma"_s), u"vizinho"_s);
        QCOMPARE(text(window, u"sheetGloss"_s), u"neighbour"_s);
        QCOMPARE(text(window, u"sheetPos"_s), u"noun"_s);
        QVERIFY(item(window, u"sheetLearn"_s)->isVisible());
        // "Learn this word" gives way to its answer; the focus moves on to the speaker.
        QTRY_VERIFY(item(window, u"sheetLearn"_s)->hasActiveFocus());
        // Once the word is learnt, the button hides. Focus must land on the sheet's speaker, with
        // its focus ring.
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(!item(window, u"sheetLearn"_s)->isVisible());
        QTRY_COMPARE(window->activeFocusItem()->objectName(), u"sheetSpeaker"_s);
        QVERIFY(test::showsRing(window->activeFocusItem()));

        // Esc closes the sheet, then the reader.
        QTest::keyClick(window, Qt::Key_Escape);
        // The screen stack has the reader above one screen below it. The stack must stop
        // transitioning before the second Escape, which pops back to depth 1.
        QTRY_VERIFY(!page->sheetOpen());
        QObject* screens = test::findObject(window, u"screens"_s);
        QCOMPARE(screens->property("depth").toInt(), 2);
        QTRY_VERIFY(!screens->property("busy").toBool());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(screens->property("depth").toInt(), 1);
        // No QML warning was logged anywhere in the run.
        QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join('\n')));
    }
};

QTEST_MAIN(TestReadPageUi)
#include "tst_read_page_ui.moc"
