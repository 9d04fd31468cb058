/*
 * Tests the Shell: loading the cached decks at start, the first page, deep links that put shared
 * text in the inbox and switch pages, tab requests, and the limit on synchronising when the app
 * returns to the foreground. One ScriptedLinks is registered as the deep-link plugin for the whole
 * run, and every Shell built in a test uses it. init clears the launch link and both inbox values,
 * so each test starts with nothing pending.
 */
#include "data/api/api_client.h"
#include "data/clock.h"
#include "data/inbox/inbox.h"
#include "data/store/deck_cache.h"
#include "data/store/settings.h"
#include "main/shell.h"
#include "platform/deep_links.h"
#include "platform/plugin_registry.h"
#include "test_env.h"

#include <QSignalSpy>
#include <QTest>

using namespace tovira;

namespace {
// Deep links as the platform delivers them: a launch link and links arriving later.
class ScriptedLinks : public DeepLinks {
public:
    // Shell reads this at construction, so it must be set before the Shell is built.
    QString launch;
    [[nodiscard]] QString initialLink() const override { return launch; }
    // This emits linkReceived as if the platform had delivered a link while the app was running.
    void deliver(const QString& link) { Q_EMIT linkReceived(link); }
};
} // namespace

class TestShell : public QObject {
    Q_OBJECT
    ScriptedLinks m_links;

private Q_SLOTS:
    void initTestCase() {
        test::freshAppData();
        // Nothing listens there: synchronisations fail fast and change nothing.
        api::ApiClient::instance().setBaseUrl("http://127.0.0.1:9");
        // The plugin is a member of the test object, so it lives for the whole run.
        PluginRegistry::instance().registerPlugin(plugin_names::deepLinks, &m_links);
    }

    void init() {
        m_links.launch.clear();
        inbox::sharedText().clear();
        inbox::tabRequest().clear();
    }

    // Only en gets a deck file. start() still puts an entry in the cache for pt, and the entries
    // follow the order of the courses in the settings. The settings are restored at the end
    // because init does not reset them.
    void bootLoadsTheCachedDecks() {
        test::writeFile(test::freshAppData() + "/tv_deck_en.json", R"([{"id":"e1"}])");
        deckCache().clear();
        settingsNotifier().set(Settings{}.copyWith(QStringList{"pt", "en"}));
        Shell shell;
        QVERIFY(!deckCache().get("pt")); // nothing before the first frame
        shell.start();
        QVERIFY(deckCache().get("pt"));
        QCOMPARE(deckCache().get("en")->size(), 1);
        QCOMPARE(deckCache().entries().front().first, "pt");
        settingsNotifier().set(Settings{});
    }

    void startsOnTheTranslatePage() {
        Shell shell;
        QCOMPARE(shell.currentIndex(), 2);
    }

    // The value of the text key is percent-decoded and trimmed of blanks, and a plus sign stays
    // literal. The host, the path and other keys are ignored. Blank, empty, missing or unparsable
    // text shares nothing.
    void links_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QVariant>("shared");
        QTest::newRow("a word with blanks") << "tovira:?text=%20%20obrigado%20" << QVariant("obrigado");
        QTest::newRow("plus is not a blank") << "tovira:?text=bom+dia" << QVariant("bom+dia");
        QTest::newRow("host and path ignored") << "tovira://share/x?text=ol%C3%A1" << QVariant("olá");
        QTest::newRow("other keys ignored") << "tovira:?lang=pt&text=casa&x=1" << QVariant("casa");
        QTest::newRow("only blanks") << "tovira:?text=%20%20%09" << QVariant();
        QTest::newRow("empty text") << "tovira:?text=" << QVariant();
        QTest::newRow("no text") << "tovira:?word=casa" << QVariant();
        QTest::newRow("no query") << "tovira:" << QVariant();
        QTest::newRow("not a link") << "%%%" << QVariant();
    }

    void links() {
        QFETCH(QString, link);
        QFETCH(QVariant, shared);
        Shell shell;
        shell.setCurrentIndex(0);
        m_links.deliver(link);
        QCOMPARE(inbox::sharedText().value(), shared);
        // A shared word switches to page 2. Otherwise the page stays where it was.
        QCOMPARE(shell.currentIndex(), shared.isNull() ? 0 : 2);
    }

    void launchLinkIsHandledAtCreation() {
        m_links.launch = "tovira:?text=p%C3%A3o";
        Shell shell;
        QCOMPARE(inbox::sharedText().value(), QVariant("pão"));
        QCOMPARE(shell.currentIndex(), 2);
    }

    // An in-range index switches to that page. Out-of-range values, negative values and values
    // that are not numbers leave page 1 in place. In every case the request is cleared afterwards.
    void tabRequests_data() {
        QTest::addColumn<QVariant>("request");
        QTest::addColumn<int>("page");
        QTest::newRow("dictionary") << QVariant(3) << 3;
        QTest::newRow("first page") << QVariant(0) << 0;
        QTest::newRow("out of range") << QVariant(9) << 1;
        QTest::newRow("negative") << QVariant(-1) << 1;
        QTest::newRow("not a number") << QVariant("x") << 1;
    }

    void tabRequests() {
        QFETCH(QVariant, request);
        QFETCH(int, page);
        Shell shell;
        shell.setCurrentIndex(1);
        inbox::tabRequest().set(request);
        QCOMPARE(shell.currentIndex(), page);
        QVERIFY(inbox::tabRequest().isNone());
    }

    // changed fires only when the value actually changes, so repeating set(3) or clear() adds
    // nothing and the total is 2.
    void settingTheSameRequestNotifiesNobody() {
        InboxValue value;
        QSignalSpy spy(&value, &InboxValue::changed);
        value.set(3);
        value.set(3);
        value.clear();
        value.clear();
        QCOMPARE(spy.count(), 2);
    }

    // The first activation is ignored as part of start-up. Each later return flushes the queue,
    // unless at least five minutes have passed since the last synchronisation started, in which
    // case it synchronises instead and does not flush. At the 0-minute mark no synchronisation has
    // run yet. Returns at 1 and 4 minutes only flush. The return at exactly 5 minutes
    // synchronises.
    void returningToTheForegroundSyncsAtMostEveryFiveMinutes() {
        QDateTime now(QDate(2026, 3, 4), QTime(10, 0));
        clock::setNowForTests([&now] { return now; });
        Shell shell;
        QSignalSpy synced(&shell, &Shell::syncStarted);
        QSignalSpy flushed(&shell, &Shell::flushStarted);
        // The clock variable is captured by reference, so moving it here moves what the Shell
        // reads.
        const auto comeBack = [&shell](int minutesLater, QDateTime& clockNow) {
            clockNow = clockNow.addSecs(minutesLater * 60);
            shell.onApplicationStateChanged(Qt::ApplicationInactive);
            shell.onApplicationStateChanged(Qt::ApplicationActive);
        };
        shell.onApplicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(synced.count(), 0); // the first activation belongs to start-up
        shell.onApplicationStateChanged(Qt::ApplicationHidden);
        QCOMPARE(synced.count(), 0);
        comeBack(0, now);
        QCOMPARE(synced.count(), 1); // no synchronisation has run yet

        // Alt+Tab and back within five minutes: the queue goes out, nothing else.
        comeBack(1, now);
        comeBack(3, now);
        QCOMPARE(synced.count(), 1);
        QCOMPARE(flushed.count(), 2);
        comeBack(1, now); // five minutes after the synchronisation started
        QCOMPARE(synced.count(), 2);
        QCOMPARE(flushed.count(), 2);
        // The clock override is removed so later tests use real time.
        clock::setNowForTests(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
