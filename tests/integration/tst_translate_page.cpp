/*
 * Integration tests that drive the translate page's controller, without its view, against one
 * reference server process and, where a case needs exact answers, delays or failures, against
 * in-process scripted servers. initTestCase starts the server once, installs the pt offline pack
 * from it and registers a test photo picker as the file-open plugin. init then resets the API base
 * URL, deck cache, history file, settings, inbox channels and clock before every case, so no state
 * carries from one case to the next. Most cases type text, force a translation through the
 * translated helper, and check the page's result, error, busy and debounce flags, history, and the
 * requests a scripted server recorded. Reply delays set up races in which only the newest answer
 * may land.
 */
#include "data/api/api_client.h"
#include "data/api/endpoints.h"
#include "data/clock.h"
#include "data/inbox/inbox.h"
#include "data/offline_dict/offline_dict.h"
#include "data/store/deck_cache.h"
#include "data/store/device_token.h"
#include "data/store/histories.h"
#include "data/store/settings.h"
#include "pages/translate/translate_page.h"
#include "platform/plugin_registry.h"
#include "real_keyring.h"
#include "scripted_server.h"
#include "support/server_process.h"
#include "test_env.h"
#include "test_photo_picker.h"
#include "widgets/banner/banners.h"

#include <QClipboard>
#include <QCoroTask>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace tovira;
using namespace Qt::Literals::StringLiterals;
using tovira::test::ScriptedServer;

namespace {

// The first translation loads the reference server's engines.
constexpr int kServerMs = 30000;

// Parses a recorded request body as JSON. A body that is not a JSON object gives an empty object,
// so value() lookups fall back to their defaults.
QJsonObject bodyOf(const ScriptedServer::Request& request) {
    return QJsonDocument::fromJson(request.body).object();
}

// A translate answer that echoes the text, turned into upper case, in the direction asked.
ScriptedServer::Reply echoTranslation(const ScriptedServer::Request& request, int delayMs = 0) {
    // When the body has no direction, as with an "auto" source, the answer says "pt->en". For
    // example, text "ol" answers with translation "OL". delayMs goes into the reply, which lets a
    // case make one answer arrive later than another.
    const QJsonObject body = bodyOf(request);
    const QString text = body.value("text").toString();
    const QJsonObject answer{{"source", text},
                             {"direction", body.value("direction").toString(u"pt->en"_s)},
                             {"translation", text.toUpper()}};
    return {ScriptedServer::answer(200, QJsonDocument(answer).toJson()), delayMs};
}

// Draws the text in black 48-pixel type on a white 1400x160 picture and saves it as PNG under dir.
// Empty text leaves the picture blank for the no-text case. The path is returned whether or not
// the save succeeded.
QString pictureWithText(const QString& dir, const QString& name, const QString& text) {
    QImage image(1400, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!text.isEmpty()) {
        QPainter painter(&image);
        QFont font(u"Noto Sans"_s);
        font.setPixelSize(48);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect().adjusted(30, 0, -30, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    const QString path = dir + u'/' + name;
    image.save(path, "PNG");
    return path;
}

// Keeps only requests whose target is exactly "/api/translate", so dictionary searches and example
// lookups are not counted as translations.
QList<ScriptedServer::Request> translations(const ScriptedServer& server) {
    QList<ScriptedServer::Request> asked;
    for (const ScriptedServer::Request& request : server.requests())
        if (request.target == "/api/translate")
            asked.append(request);
    return asked;
}

// Reduces history entries to their source texts, in history order, so whole histories can be
// compared as string lists.
QStringList sources(const QList<api::PastTranslation>& history) {
    QStringList list;
    for (const api::PastTranslation& entry : history)
        list.append(entry.src);
    return list;
}

} // namespace

// The translate page's controller without its view, against the reference server and, where
// a case needs exact answers or their order, a scripted one.
class TestTranslatePage : public QObject {
    Q_OBJECT
    QTemporaryDir m_data;
    // The reference server, shared by every case. Its base URL also serves the offline packs.
    ServerProcess m_server;
    // Offline dictionary with the pt pack installed once for all cases. noConnection hands it to
    // the page.
    std::unique_ptr<OfflineDict> m_packs;
    // Owned through its QObject parent. photoTranslation fills its library with the paths the next
    // picks return.
    test::TestPhotoPicker* m_picker = nullptr;

    // The spy is made before typing so an early emission is not missed, and translateNow skips the
    // typing pause. QVERIFY inside this void helper returns only from the helper, so a timeout
    // marks the case failed but the caller's next lines still run.
    static void translated(TranslatePage& page, const QString& text) {
        QSignalSpy finished(&page, &TranslatePage::translationFinished);
        page.onTyped(text);
        page.translateNow();
        QVERIFY(finished.wait(kServerMs));
    }

private Q_SLOTS:
    // Order matters: app data is reset before anything stores, the server must be running before
    // its base URL feeds the pack source, and the install is awaited so every case sees pt
    // installed.
    void initTestCase() {
        test::freshAppData();
        test::useRealKeyring(this);
        QVERIFY(m_server.start(m_data.path()));
        m_packs = std::make_unique<OfflineDict>(OfflineDict::Options{m_server.baseUrl() + u"/packs-v1"_s});
        QCoro::waitFor(m_packs->install(u"pt"_s));
        QVERIFY(m_packs->isInstalled(u"pt"_s));
        m_picker = new test::TestPhotoPicker(this);
        PluginRegistry::instance().registerPlugin(QString::fromLatin1(plugin_names::fileOpenPanels),
                                                  m_picker);
    }

    // The keyring is real, so the device token set by the pairing cases is removed when the run
    // ends.
    void cleanupTestCase() { QCoro::waitFor(clearDeviceToken()); }

    // Each case starts from the reference server. Cases that need a scripted server switch the
    // base URL themselves.
    void init() {
        api::ApiClient::instance().setBaseUrl(m_server.baseUrl());
        deckCache().clear();
        // The stored history file is removed before the in-memory histories are reset, so the
        // reload that follows finds nothing.
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                      u"/tv_history.json"_s);
        resetHistoriesForTests();
        settingsNotifier().set(Settings{});
        inbox::sharedText().clear();
        inbox::tabRequest().clear();
        inbox::dictTagRequest().clear();
        // Passing an empty function is the same call phrasebookFollowsTheDay makes to leave its
        // fixed clock.
        clock::setNowForTests({});
    }

    // Each row gives the interface language, a sequence of actions ("from:xx", "to:xx", "swap",
    // "ui:xx"), and the expected source, target, target choices and sent direction. The direction
    // is empty while the source is "auto".
    void directionAndChips_data() {
        QTest::addColumn<QString>("ui");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("toChoices");
        QTest::addColumn<QString>("direction");
        const QStringList none;
        // With the en interface and the default source "auto", the target is pt and both pt and en
        // are offered.
        QTest::newRow("en interface")
            << u"en"_s << none << u"auto"_s << u"pt"_s << QStringList{u"pt"_s, u"en"_s} << QString();
        QTest::newRow("pt interface")
            << u"pt"_s << none << u"auto"_s << u"pt"_s << QStringList{u"pt"_s, u"en"_s} << QString();
        QTest::newRow("ru interface")
            << u"ru"_s << none << u"auto"_s << u"ru"_s << QStringList{u"pt"_s, u"en"_s, u"ru"_s} << QString();
        // Choosing pt as source while pt is the target moves the target to en, leaving en as the
        // only target choice.
        QTest::newRow("from pt moves the target") << u"en"_s << QStringList{u"from:pt"_s} << u"pt"_s
                                                  << u"en"_s << QStringList{u"en"_s} << u"pt->en"_s;
        QTest::newRow("from en while to en") << u"en"_s << QStringList{u"to:en"_s, u"from:en"_s} << u"en"_s
                                             << u"pt"_s << QStringList{u"pt"_s} << u"en->pt"_s;
        // With the en interface, choosing ru as source or target is expected to change nothing.
        QTest::newRow("ru only with the ru interface")
            << u"en"_s << QStringList{u"from:ru"_s, u"to:ru"_s} << u"auto"_s << u"pt"_s
            << QStringList{u"pt"_s, u"en"_s} << QString();
        QTest::newRow("ru chosen") << u"ru"_s << QStringList{u"from:ru"_s, u"to:en"_s} << u"ru"_s << u"en"_s
                                   << QStringList{u"pt"_s, u"en"_s} << u"ru->en"_s;
        QTest::newRow("swap") << u"en"_s << QStringList{u"from:pt"_s, u"swap"_s} << u"en"_s << u"pt"_s
                              << QStringList{u"pt"_s} << u"en->pt"_s;
        QTest::newRow("swap on auto does nothing") << u"en"_s << QStringList{u"swap"_s} << u"auto"_s
                                                   << u"pt"_s << QStringList{u"pt"_s, u"en"_s} << QString();
        // Once the interface leaves ru, a ru source is expected to fall back to "auto".
        QTest::newRow("leaving the ru interface")
            << u"ru"_s << QStringList{u"from:ru"_s, u"ui:en"_s} << u"auto"_s << u"pt"_s
            << QStringList{u"pt"_s, u"en"_s} << QString();
    }
    // The seventh copyWith argument carries the ui column. The remaining settings stay at their
    // defaults.
    void directionAndChips() {
        QFETCH(QString, ui);
        QFETCH(QStringList, actions);
        settingsNotifier().set(Settings{}.copyWith({}, {}, {}, {}, {}, {}, ui));
        TranslatePage page;
        for (const QString& action : actions) {
            // section(':', 1) takes the text after the colon. "swap" has none and yields an empty
            // value, which its branch ignores.
            const QString value = action.section(u':', 1);
            if (action.startsWith(u"from:"))
                page.chooseFrom(value);
            else if (action.startsWith(u"to:"))
                page.chooseTo(value);
            else if (action == u"swap")
                page.swap();
            else if (action.startsWith(u"ui:"))
                settingsNotifier().set(Settings{}.copyWith({}, {}, {}, {}, {}, {}, value));
        }
        QTEST(page.fromLang(), "from");
        QTEST(page.toLang(), "to");
        QTEST(page.toChoices(), "toChoices");
        // No direction compares as an empty string, matching the rows with an "auto" source.
        QTEST(page.direction().value_or(QString()), "direction");
        QCOMPARE(page.fromChoices(), QStringList{u"auto"_s} + TranslatePage::langs());
        // Swapping is expected to be offered exactly when the source is not "auto".
        QCOMPARE(page.canSwap(), page.fromLang() != u"auto"_s);
        QCOMPARE(page.chipLabel(u"ru"_s), u"RU"_s);
        // Known codes get an upper-case label. An unknown code such as "xx" comes back unchanged.
        QCOMPARE(page.chipLabel(u"xx"_s), u"xx"_s);
    }

    // Checks the typing pause, trimming, skipping of repeated text, and the immediate translation
    // after a chip change.
    void typingWaitsForAPause() {
        ScriptedServer server(
            [](const ScriptedServer::Request& request) { return echoTranslation(request); });
        api::ApiClient::instance().setBaseUrl(server.url());
        TranslatePage page;
        page.onTyped(u"a"_s);
        // A single character does not start the pause.
        QVERIFY(!page.debouncing()); // under two characters
        // Surrounding spaces are trimmed before sending, as the body check below shows with "ol".
        page.onTyped(u" ol "_s);
        QVERIFY(page.debouncing());
        QCOMPARE(translations(server).size(), 0); // nothing before the pause
        // QTRY polls until the pause timer fires and the one request arrives.
        QTRY_COMPARE(translations(server).size(), 1);
        QTRY_VERIFY(page.hasResult());
        QCOMPARE(bodyOf(translations(server).first()).value("text").toString(), u"ol"_s);
        QVERIFY(!bodyOf(translations(server).first()).contains("direction")); // "auto" sends none
        QCOMPARE(page.result()->translation, u"OL"_s);

        // "ol  " trims to the text already sent, so no new pause starts.
        page.onTyped(u"ol  "_s); // the same text as the last request
        QVERIFY(!page.debouncing());
        page.onTyped(u"olá"_s);
        QVERIFY(page.debouncing());
        // Shortening the text to one character cancels a pause already running.
        page.onTyped(u"o"_s); // a pending pause ends when the text gets too short
        QVERIFY(!page.debouncing());

        // One character is still translated when asked for.
        QSignalSpy finished(&page, &TranslatePage::translationFinished);
        page.translateNow();
        QVERIFY(finished.wait());
        QCOMPARE(translations(server).size(), 2);
        QCOMPARE(page.result()->translation, u"O"_s);

        // A chip change translates at once, with its direction.
        page.onTyped(u"casa"_s);
        // Changing the source chip sends at once with direction "pt->en", so no pause is pending.
        page.chooseFrom(u"pt"_s);
        QVERIFY(!page.debouncing());
        QVERIFY(finished.wait());
        QCOMPARE(bodyOf(translations(server).last()).value("direction").toString(), u"pt->en"_s);
    }

    // Runs against the reference server, which is expected to return one correction, "trem" to
    // "comboio", and Brazilian differences for "você" and "trem".
    void brazilianSentenceShowsCorrections() {
        TranslatePage page;
        page.chooseFrom(u"pt"_s);
        translated(page, u"Você pegou o trem?"_s);
        QVERIFY2(page.error().isEmpty(), qPrintable(page.error()));
        const api::Translation& result = *page.result();
        QCOMPARE(result.correctedSource.value_or(QString()), u"Você pegou o comboio?"_s);
        QCOMPARE(result.corrections.size(), 1);
        QCOMPARE(result.corrections.first().wrong, u"trem"_s);
        QCOMPARE(result.corrections.first().right, u"comboio"_s);
        QStringList brazilian;
        for (const api::BrDiff& diff : result.brDiff)
            brazilian.append(diff.br);
        QCOMPARE(brazilian, (QStringList{u"você"_s, u"trem"_s}));
        // The view's rows carry the same parts.
        const QVariantMap row = page.resultRow();
        QCOMPARE(row.value("corrections").toList().first().toMap().value("right").toString(), u"comboio"_s);
        QCOMPARE(row.value("speech").toString(), u"en"_s);
        // History keeps the text as typed, not the corrected source.
        QCOMPARE(sources(page.history()), QStringList{u"Você pegou o trem?"_s});
    }

    // An en source gives "en->pt". Examples arrive from a later request, at most three, and no
    // offline hits appear while the server answers.
    void shortInputsGetRealExamples() {
        TranslatePage page;
        page.chooseFrom(u"en"_s);
        translated(page, u"coffee"_s);
        QCOMPARE(page.result()->direction, u"en->pt"_s);
        // Looked up by the Portuguese side, at most three.
        QTRY_VERIFY_WITH_TIMEOUT(!page.examples().isEmpty(), kServerMs);
        QVERIFY(page.examples().size() <= 3);
        QVERIFY(page.hits().isEmpty());
    }

    // The hits column says whether offline dictionary hits are expected once the connection fails:
    // yes for one word, no for four.
    void noConnection_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hits");
        QTest::newRow("one word") << u"janela"_s << true;
        QTest::newRow("four words") << u"abre a janela agora"_s << false;
    }
    // A scripted server first sets up a result. The base URL then moves to an address where no
    // connection can be made.
    void noConnection() {
        QFETCH(QString, text);
        QFETCH(bool, hits);
        ScriptedServer earlier(
            [](const ScriptedServer::Request& request) { return echoTranslation(request); });
        api::ApiClient::instance().setBaseUrl(earlier.url());
        TranslatePage page;
        page.setOfflineDict(m_packs.get());
        translated(page, u"olá"_s);
        QVERIFY(page.hasResult());

        api::ApiClient::instance().setBaseUrl(u"http://127.0.0.1:1"_s);
        translated(page, text);
        // The error names the missing connection, the earlier "OLÁ" result stays, and busy is
        // cleared.
        QCOMPARE(page.error(), u"No connection — the translator needs one."_s);
        QCOMPARE(page.result()->translation, u"OLÁ"_s); // the earlier result stays
        QVERIFY(!page.busy());
        if (hits) {
            // Hits come from the installed pt pack, capped at kMaxHits, with "janela" first.
            QTRY_VERIFY(!page.hits().isEmpty());
            QVERIFY(page.hits().size() <= TranslatePage::kMaxHits);
            QCOMPARE(page.hits().first().term, u"janela"_s);
        } else {
            // Waiting 300 ms gives late hits time to appear before checking that none did.
            QTest::qWait(300);
            QVERIFY(page.hits().isEmpty());
        }
    }

    // lookups is the number of follow-up requests expected after the failed translation: three for
    // three words, none for four.
    void serverErrorShowsItsMessage_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lookups");
        QTest::newRow("three words") << u"uma janela aberta"_s << 3;
        QTest::newRow("four words") << u"abre a janela agora"_s << 0;
    }
    // Every request is answered with status 400. The page shows the answer's "error" field as its
    // error.
    void serverErrorShowsItsMessage() {
        QFETCH(QString, text);
        QFETCH(int, lookups);
        ScriptedServer server([](const ScriptedServer::Request&) {
            return ScriptedServer::Reply{ScriptedServer::answer(400, R"({"error":"Text too long"})")};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        TranslatePage page;
        // No offline dictionary, so no hits can come from it.
        page.setOfflineDict(nullptr);
        translated(page, text);
        QCOMPARE(page.error(), u"Text too long"_s);
        QVERIFY(!page.busy());
        // The dictionary's two searches and the examples, all at once, for short inputs only.
        QTRY_COMPARE(server.requests().size(), 1 + lookups);
        QTest::qWait(200);
        QCOMPARE(server.requests().size(), 1 + lookups);
        if (lookups > 0) {
            QStringList targets;
            for (qsizetype i = 1; i < server.requests().size(); ++i)
                targets.append(QString::fromUtf8(server.requests().at(i).target));
            // The three lookups go out together and may arrive in any order, so the targets are
            // sorted before comparing. The text is percent-encoded, examples use pair pt-en with
            // limit 3, and one search is made per course.
            targets.sort();
            QCOMPARE(targets, (QStringList{u"/api/examples?q=uma%20janela%20aberta&pair=pt-en&limit=3"_s,
                                           u"/api/search?q=uma%20janela%20aberta&course=en"_s,
                                           u"/api/search?q=uma%20janela%20aberta&course=pt"_s}));
        }
        QVERIFY(page.hits().isEmpty());
    }

    // The second answer has a numeric "source", which the page is expected to drop silently: no
    // error, busy cleared, the "OK" result and a history of only "ok" kept.
    void malformedAnswerOnlyClearsBusy() {
        ScriptedServer server([](const ScriptedServer::Request& request) {
            if (bodyOf(request).value("text").toString() == u"ok"_s)
                return echoTranslation(request);
            return ScriptedServer::Reply{ScriptedServer::answer(200, R"({"source":5,"translation":"x"})")};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        TranslatePage page;
        translated(page, u"ok"_s);
        translated(page, u"broken"_s);
        QVERIFY(!page.busy());
        QVERIFY(page.error().isEmpty());
        QCOMPARE(page.result()->translation, u"OK"_s);
        QCOMPARE(sources(page.history()), QStringList{u"ok"_s});
    }

    // A direction changed while a translation is on its way: the slow first answer is dropped.
    void onlyTheNewestTranslationApplies() {
        ScriptedServer server([](const ScriptedServer::Request& request) {
            return echoTranslation(request,
                                   bodyOf(request).value("direction").toString() == u"pt->en"_s ? 700 : 10);
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        TranslatePage page;
        page.chooseFrom(u"pt"_s);
        QSignalSpy finished(&page, &TranslatePage::translationFinished);
        page.onTyped(u"um gato"_s);
        page.translateNow();
        // The chip change starts a new translation while the first is still in flight.
        page.chooseFrom(u"en"_s);
        QVERIFY(finished.wait(kServerMs));
        QCOMPARE(page.result()->direction, u"en->pt"_s);
        // Waiting past the 700 ms delay proves the late pt->en answer never replaces the result,
        // never emits a second finish and never enters history.
        QTest::qWait(1000);
        QCOMPARE(page.result()->direction, u"en->pt"_s);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(page.history().first().dir, u"en->pt"_s);
        QVERIFY(!page.busy());
    }

    // Example lookups for "um gato" take 700 ms and those for "uma casa" 10 ms. Translations
    // answer at once.
    void onlyTheNewestExamplesApply() {
        // The first sentence's examples answer long after the second's.
        ScriptedServer server([](const ScriptedServer::Request& request) {
            if (request.target.startsWith("/api/translate"))
                return echoTranslation(request);
            // The example's text is derived from the request's q parameter, so each answer shows
            // which query it came from.
            const QString q =
                QUrlQuery(QUrl(QString::fromUtf8(request.target)).query()).queryItemValue(u"q"_s);
            const QJsonObject pair{{"src", q + u" (exemplo)"_s}, {"dst", u"example"_s}};
            const QByteArray body = QJsonDocument(QJsonObject{{"examples", QJsonArray{pair}}}).toJson();
            return ScriptedServer::Reply{ScriptedServer::answer(200, body), q == u"um gato"_s ? 700 : 10};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        TranslatePage page;
        translated(page, u"um gato"_s);
        translated(page, u"uma casa"_s);
        QTRY_COMPARE(page.examples().size(), 1);
        QCOMPARE(page.examples().first().src, u"uma casa (exemplo)"_s);
        // After the slow examples would have arrived, the newer ones must still be shown.
        QTest::qWait(1000);
        QCOMPARE(page.examples().first().src, u"uma casa (exemplo)"_s);
        // Four requests: each translation followed by its examples lookup. Request 1 is the first
        // lookup, whose pair pt-en comes from the echoed "pt->en" direction.
        QCOMPARE(server.requests().size(), 4);
        QVERIFY(server.requests().at(1).target.contains("pair=pt-en&limit=3"));
    }

    // Eleven translations, then "texto 5" again. History holds ten entries, newest first, and a
    // repeat moves to the front. The expected list is 5, 11, 10, 9, 8, 7, 6, 4, 3, 2, so "texto 1"
    // falls off.
    void historyRules() {
        ScriptedServer server(
            [](const ScriptedServer::Request& request) { return echoTranslation(request); });
        api::ApiClient::instance().setBaseUrl(server.url());
        {
            TranslatePage page;
            for (int i = 1; i <= 11; ++i)
                translated(page, u"texto %1"_s.arg(i));
            translated(page, u"texto 5"_s); // again: moves to the front
            QStringList expected{u"texto 5"_s};
            for (int i = 11; expected.size() < 10; --i)
                if (i != 5)
                    expected.append(u"texto %1"_s.arg(i));
            QCOMPARE(sources(page.history()), expected);
        }
        // Kept across runs, and walked with the arrows from an empty input.
        resetHistoriesForTests();
        TranslatePage page;
        QCOMPARE(page.history().size(), 10);
        // From an empty input, step 1 goes to older entries and -1 back toward newer ones. Past
        // the newest, input is empty again and a further -1 returns false.
        QVERIFY(page.walkHistory(1));
        QCOMPARE(page.input(), u"texto 5"_s);
        QVERIFY(page.walkHistory(1));
        QCOMPARE(page.input(), u"texto 11"_s);
        QVERIFY(page.walkHistory(-1));
        QVERIFY(page.walkHistory(-1));
        QCOMPARE(page.input(), QString());
        QVERIFY(!page.walkHistory(-1));
        page.onTyped(u"my own"_s);
        // Once the user has typed, walking the history is refused so their text is kept.
        QVERIFY(!page.walkHistory(1)); // typed text is never replaced

        // Opening entry 1 ("texto 11") translates it again. The result arrives through the
        // scripted server.
        page.openHistory(1);
        QTRY_COMPARE(page.result()->source, u"texto 11"_s);
        // Clearing empties stored history as well: after another reset the reloaded history is
        // still empty.
        page.clearHistory();
        QVERIFY(page.history().isEmpty());
        resetHistoriesForTests();
        QVERIFY(translationHistory()->isEmpty());
    }

    // Shared text set before the page exists is picked up on creation, translated, and taken out
    // of the inbox. Later shared text is handled the same way.
    void clearPasteAndSharedText() {
        ScriptedServer server(
            [](const ScriptedServer::Request& request) { return echoTranslation(request); });
        api::ApiClient::instance().setBaseUrl(server.url());
        inbox::sharedText().set(u"partilhado"_s); // before the page exists
        TranslatePage page;
        QSignalSpy input(&page, &TranslatePage::inputChanged);
        QTRY_VERIFY(page.hasResult());
        QCOMPARE(page.input(), u"partilhado"_s);
        QVERIFY(inbox::sharedText().isNone());
        // Text the page sets itself does not start a typing pause.
        QVERIFY(!page.debouncing()); // the page's own change is no typing
        inbox::sharedText().set(u"outra vez"_s);
        QTRY_COMPARE(page.result()->source, u"outra vez"_s);
        QVERIFY(inbox::sharedText().isNone());

        // 700 characters wrapped in spaces are trimmed and cut to kPasteLimit, both in the input
        // and in the text sent.
        QGuiApplication::clipboard()->setText(u"  "_s + QString(700, u'x') + u"  "_s);
        page.pasteAndTranslate();
        QCOMPARE(page.input().size(), TranslatePage::kPasteLimit);
        QTRY_COMPARE(page.result()->source.size(), TranslatePage::kPasteLimit);

        page.clear();
        QVERIFY(!page.hasResult());
        QVERIFY(page.input().isEmpty());
        // partilhado, outra vez and the pasted text stay in history after a clear.
        QCOMPARE(page.history().size(), 3); // the history stays
        QVERIFY(input.count() >= 4);
        // The last text is forgotten: the same text after a clear waits for the pause again.
        page.onTyped(u"outra vez"_s);
        QVERIFY(page.debouncing());

        // With an empty clipboard, paste leaves the input empty.
        QGuiApplication::clipboard()->clear();
        page.clear();
        page.pasteAndTranslate();
        QVERIFY(page.input().isEmpty());
    }

    // Nine cards: eight tagged "frase" and the last one tagged "casa".
    void phrasebookFollowsTheDay() {
        QList<DeckCard> cards;
        for (int i = 0; i < 9; ++i) {
            DeckCard card;
            card.id = u"f%1"_s.arg(i);
            card.term = u"frase %1"_s.arg(i);
            card.trans = u"phrase %1"_s.arg(i);
            card.tags = {i < 8 ? u"frase"_s : u"casa"_s};
            cards.append(card);
        }
        saveDeck(u"pt"_s, std::make_shared<QList<DeckCard>>(cards));
        QDateTime now(QDate(2026, 3, 10), QTime(8, 0));
        // The lambda captures now by reference, so the clock can be moved within the case. It must
        // be reset before now goes out of scope.
        clock::setNowForTests([&now] { return now; });
        TranslatePage page;
        const QVariantList morning = page.phraseRows();
        // Six rows are shown out of the eight phrase cards.
        QCOMPARE(morning.size(), 6);
        now = QDateTime(QDate(2026, 3, 10), QTime(23, 59));
        // Later on the same day the choice is unchanged: the choice follows the day, not the time.
        QCOMPARE(page.phraseRows(), morning);
        bool changed = false;
        // Within the next seven days at least one day is expected to show a different choice.
        for (int day = 11; day < 18 && !changed; ++day) {
            now = QDateTime(QDate(2026, 3, day), QTime(0, 1));
            changed = page.phraseRows() != morning;
        }
        QVERIFY(changed);

        QSignalSpy opened(&page, &TranslatePage::entryRequested);
        // Opening a row emits entryRequested with the card of the first shown phrase.
        page.openPhrase(0);
        QCOMPARE(opened.first().first().value<DeckCard>().term, page.phrases().first().term);
        // "Show all" sends the "frase" tag and tab 3 through the inbox.
        page.showAllPhrases();
        QCOMPARE(inbox::dictTagRequest().value().toString(), u"frase"_s);
        QCOMPARE(inbox::tabRequest().value().toInt(), 3);

        // With only the "casa" card left in the deck, no phrase rows remain.
        saveDeck(u"pt"_s, std::make_shared<QList<DeckCard>>(cards.mid(8)));
        QVERIFY(page.phraseRows().isEmpty());
        clock::setNowForTests({});
    }

    // Banners are read from the shared instance's shown signal. lastBanner takes the first
    // argument of the latest emission.
    void learnThisWord() {
        QSignalSpy banners(&Banners::instance(), &Banners::shown);
        const auto lastBanner = [&banners] { return banners.last().first().toString(); };
        TranslatePage page;

        // Not paired: the pairing hint, and nothing is added.
        QCoro::waitFor(clearDeviceToken());
        page.chooseFrom(u"en"_s);
        translated(page, u"The window is open."_s);
        QSignalSpy finished(&page, &TranslatePage::addFinished);
        page.addToDeck();
        QVERIFY(finished.wait());
        QCOMPARE(lastBanner(), u"Pair the device first (Settings)"_s);
        QVERIFY(!page.added());

        // Paired: en->pt adds the Portuguese translation as a card of the pt course.
        QCoro::waitFor(setDeviceToken(QCoro::waitFor(api::createDevice({u"pt"_s}))));
        // For en->pt, the card's term is the Portuguese translation and its trans is the English
        // source.
        const QString portuguese = page.result()->translation;
        page.addToDeck();
        QVERIFY(finished.wait(kServerMs));
        QVERIFY(page.added());
        QCOMPARE(lastBanner(), u"Added: "_s + portuguese);
        const Deck deck = deckCache().get(u"pt"_s);
        QVERIFY(deck);
        QVERIFY(std::any_of(deck->cbegin(), deck->cend(), [&](const DeckCard& card) {
            return card.term == portuguese && card.trans == u"The window is open."_s;
        }));

        // pt->en with a correction adds the corrected text; a new translation resets the flag.
        page.chooseFrom(u"pt"_s);
        // A new translation resets added. For pt->en with a correction, the corrected source is
        // what gets added.
        translated(page, u"Apanhei o ônibus para o trabalho."_s);
        QVERIFY(!page.added());
        page.addToDeck();
        QVERIFY(finished.wait(kServerMs));
        QCOMPARE(lastBanner(), u"Added: Apanhei o autocarro para o trabalho."_s);

        // Gone to another page meanwhile: the word is added, and nothing is said over that page.
        translated(page, u"A casa."_s);
        const qsizetype told = banners.count();
        page.addToDeck();
        // With the page marked as not shown, the add still completes but no banner is emitted.
        page.setProperty("shown", false);
        QVERIFY(finished.wait(kServerMs));
        QVERIFY(page.added());
        QCOMPARE(banners.count(), told);
        page.setProperty("shown", true);

        // Without a connection: the client's message, and the button stays.
        translated(page, u"A casa."_s);
        // The unreachable address makes the add fail with the client's own message, and added
        // stays false.
        api::ApiClient::instance().setBaseUrl(u"http://127.0.0.1:1"_s);
        page.addToDeck();
        QVERIFY(finished.wait());
        QCOMPARE(lastBanner(), u"No connection"_s);
        QVERIFY(!page.added());
    }

    // Answers that arrive after the user moved on do not land: a translation after a clear, and
    // the mark of a slow add once a newer translation shows.
    void lateAnswersAreDropped() {
        // Translations whose text starts with "slow" wait 400 ms, "/api/mine" answers after 400
        // ms, and anything else gets 404.
        ScriptedServer server([](const ScriptedServer::Request& request) {
            if (request.target == "/api/translate")
                return echoTranslation(
                    request, bodyOf(request).value("text").toString().startsWith(u"slow") ? 400 : 0);
            if (request.target == "/api/mine")
                return ScriptedServer::Reply{ScriptedServer::answer(200, R"({"id":"m1"})"), 400};
            return ScriptedServer::Reply{ScriptedServer::answer(404, R"({"error":"Not here"})")};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        // The scripted server ignores the token, so any stored value counts as paired.
        QCoro::waitFor(setDeviceToken(u"device-1"_s));
        TranslatePage page;
        page.onTyped(u"slow text"_s);
        page.translateNow();
        QVERIFY(page.busy());
        // Clearing while a translation is in flight clears busy at once. Waiting 700 ms shows the
        // late answer neither sets a result nor refills the input.
        page.clear();
        QVERIFY(!page.busy());
        QTest::qWait(700);
        QVERIFY(!page.hasResult());
        QCOMPARE(page.input(), QString());

        translated(page, u"first"_s);
        QSignalSpy added(&page, &TranslatePage::addFinished);
        // The add for "first" is still pending when "second" is translated. addFinished still
        // fires, but added is not set because the shown result has changed.
        page.addToDeck();
        translated(page, u"second"_s);
        QVERIFY(added.wait(kServerMs));
        QCOMPARE(page.result()->source, u"second"_s);
        QVERIFY(!page.added());
    }

    // Reading text from a picture runs through the reference server. The test picker's library
    // supplies the picked paths.
    void photoTranslation() {
        QTemporaryDir pictures;
        TranslatePage page;
        page.chooseFrom(u"pt"_s);
        translated(page, u"Bom dia."_s);
        const QList<api::PastTranslation> history = page.history();
        QSignalSpy finished(&page, &TranslatePage::translationFinished);

        // A picture pick reads the text into both the input and the result, with direction pt->en.
        // It keeps the picture's path and leaves history and the typing pause untouched.
        m_picker->library = {pictureWithText(pictures.path(), u"sign.png"_s, u"Obrigado pela ajuda"_s)};
        page.fromPhoto(false);
        QVERIFY(finished.wait(kServerMs));
        QVERIFY2(page.error().isEmpty(), qPrintable(page.error()));
        QVERIFY(page.result()->source.contains(u"ajuda"_s, Qt::CaseInsensitive));
        QCOMPARE(page.input(), page.result()->source);
        QCOMPARE(page.result()->direction, u"pt->en"_s);
        QCOMPARE(page.photo(), pictures.path() + u"/sign.png"_s);
        QCOMPARE(page.history(), history); // not remembered
        QVERIFY(!page.busy());
        QVERIFY(!page.debouncing());
        const api::Translation read = *page.result();

        // A picture without text keeps the result; a cancel changes nothing.
        m_picker->library = {pictureWithText(pictures.path(), u"blank.png"_s, {}), QString()};
        page.fromPhoto(false);
        QVERIFY(finished.wait(kServerMs));
        QCOMPARE(page.error(), u"No text found in that picture."_s);
        // A picture without text sets an error but keeps the last result. The cancelled pick
        // changes neither.
        QCOMPARE(*page.result(), read);
        page.fromPhoto(false);
        QTest::qWait(200);
        QCOMPARE(page.error(), u"No text found in that picture."_s);

        // No camera on this machine.
        page.fromPhoto(true);
        QTRY_COMPARE(page.error(), u"Camera unavailable: no camera found"_s);
        QVERIFY(!page.busy());

        m_picker->library = {pictureWithText(pictures.path(), u"sign2.png"_s, u"Olá"_s)};
        // Without a connection the picture cannot be read, and the page says so.
        api::ApiClient::instance().setBaseUrl(u"http://127.0.0.1:1"_s);
        page.fromPhoto(false);
        QVERIFY(finished.wait());
        QCOMPARE(page.error(), u"Reading a photo needs a connection."_s);
        page.removePhoto();
        QVERIFY(page.photo().isEmpty());
    }
};

// QTEST_MAIN creates the application object that the clipboard and timers need, then runs each
// private slot in order, with init before every case.
QTEST_MAIN(TestTranslatePage)
#include "tst_translate_page.moc"
