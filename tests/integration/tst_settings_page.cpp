/*
 * Exercises SettingsPage with the real keyring, a DesktopNotifications scheduler registered as the
 * local notifications plugin, and a reference server started once with a pt account. init runs
 * before every test on a fresh app data directory: it points the client at the server, empties the
 * deck cache and answer queue, resets settings, stores the token, saves a five-card pt deck and
 * registers a new scheduler, which cleanup deletes. Changes are awaited through the page's settled
 * signal, and the settings and queue files are read back from m_dir.
 */
#include "data/api/api_client.h"
#include "data/offline_dict/offline_dict.h"
#include "data/store/answer_queue.h"
#include "data/store/deck_cache.h"
#include "data/store/device_token.h"
#include "data/store/settings.h"
#include "pages/settings/settings_page.h"
#include "platform/plugin_registry.h"
#include "plugins/local_notifications/desktop_notifications.h"
#include "real_keyring.h"
#include "services/audio/audio_cache.h"
#include "support/http_client.h"
#include "support/server_process.h"
#include "test_env.h"
#include "widgets/banner/banners.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tovira;
using namespace Qt::Literals::StringLiterals;

// The settings page's controller with the real keyring, the desktop reminder scheduler and the
// reference server (decks and packs).
class TestSettingsPage : public QObject {
    Q_OBJECT
    QTemporaryDir m_data;
    // Started once for the whole run; its account's token is kept in m_token.
    ServerProcess m_server;
    // init stores it again before each test because unpair and several rows clear or replace it.
    QString m_token;
    // Replaced by each init with a fresh, empty app data directory.
    QString m_dir;
    // Created in init with the test object as parent and deleted in cleanup, so each test starts
    // with a scheduler that has no pending reminders.
    host::DesktopNotifications* m_scheduler = nullptr;

    // Runs `action` and waits until the page has settled the change it started.
    template <typename Action> static bool settles(SettingsPage& page, Action action) {
        // The spy is attached before action runs, so a settled emitted during action is still
        // counted; returns false after 20 seconds without one.
        QSignalSpy settled(&page, &SettingsPage::settled);
        action();
        return QTest::qWaitFor([&] { return settled.count() > 0; }, 20000);
    }

    // A page with its numbers read (its own first refresh may end before anyone could wait for it).
    std::unique_ptr<SettingsPage> openPage() {
        // The warning only logs. The page is returned anyway, and tests that need exact numbers
        // poll with QTRY.
        auto page = std::make_unique<SettingsPage>();
        if (!settles(*page, [&] { page->refresh(); }))
            qWarning("the settings page did not refresh");
        return page;
    }

    // A missing file gives an empty object, which everyControlSavesItsField uses to see that
    // nothing was written yet.
    [[nodiscard]] QJsonObject settingsFile() const {
        return QJsonDocument::fromJson(test::readFile(m_dir + "/tv_settings.json")).object();
    }

    // Linear search of packs() by "id"; an unknown id gives an empty map, whose values read as
    // false or empty.
    static QVariantMap packRow(const SettingsPage& page, const QString& id) {
        for (const QVariant& row : page.packs())
            if (row.toMap().value("id") == id)
                return row.toMap();
        return {};
    }

    // Builds `size` cards with ids "<course>-<i>" and one shared term, and saves them as that
    // course's deck; init's five pt cards make the deck line read "5 PT".
    static void useDeck(const QString& course, int size) {
        auto deck = std::make_shared<QList<DeckCard>>();
        for (int i = 0; i < size; ++i)
            deck->append(*DeckCard::fromJson(QJsonObject{
                {"id", QStringLiteral("%1-%2").arg(course).arg(i)}, {"course", course}, {"term", "t"}}));
        saveDeck(course, deck);
    }

private Q_SLOTS:
    // The account is created once, while freshAppData runs per test in init, so files written by
    // one test are gone for the next.
    void initTestCase() {
        test::useRealKeyring(this);
        QVERIFY(m_server.start(m_data.path()));
        HttpClient http(m_server.baseUrl());
        m_token = QString::fromUtf8(http.createAccount("pt"));
    }

    void init() {
        m_dir = test::freshAppData();
        api::ApiClient::instance().setBaseUrl(m_server.baseUrl());
        deckCache().clear();
        resetAnswerQueueForTests();
        settingsNotifier().set(Settings{});
        QCoro::waitFor(setDeviceToken(m_token));
        useDeck("pt", 5);
        // Registered anew each test because cleanup deletes the previous scheduler.
        m_scheduler = new host::DesktopNotifications(this);
        PluginRegistry::instance().registerPlugin(plugin_names::localNotifications, m_scheduler);
    }

    void cleanup() { delete m_scheduler; }

    void cleanupTestCase() { QCoro::waitFor(clearDeviceToken()); }

    // Each row gives the control, the choice passed to it, the JSON key it must write and the
    // value expected there; the two language rows turn display names into "ru" and "pt".
    void everyControlSavesItsField_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("stored");
        QTest::newRow("reminders off") << "notify"
                                       << "off"
                                       << "notify" << QJsonValue(false);
        QTest::newRow("every 120 min") << "every"
                                       << "120 min"
                                       << "intervalMin" << QJsonValue(120);
        QTest::newRow("from 6:00") << "from"
                                   << "6:00"
                                   << "startHour" << QJsonValue(6);
        QTest::newRow("until 23:00") << "until"
                                     << "23:00"
                                     << "endHour" << QJsonValue(23);
        QTest::newRow("flip cards") << "quiz"
                                    << "off"
                                    << "quizMode" << QJsonValue(false);
        QTest::newRow("add English") << "course"
                                     << "en"
                                     << "courses" << QJsonValue(QJsonArray{"pt", "en"});
        QTest::newRow("Russian interface") << "language"
                                           << "Русский"
                                           << "ui" << QJsonValue("ru");
        QTest::newRow("Portuguese interface") << "language"
                                              << "Português"
                                              << "ui" << QJsonValue("pt");
    }

    // One settled change must make the notifier emit exactly once. The file must then equal the
    // default Settings serialised with only `key` replaced, so no control writes any other field.
    void everyControlSavesItsField() {
        QFETCH(QString, control);
        QFETCH(QString, choice);
        QFETCH(QString, key);
        QFETCH(QJsonValue, stored);
        const auto page = openPage();
        QVERIFY(settingsFile().isEmpty()); // nothing written yet
        QSignalSpy changed(&settingsNotifier(), &SettingsNotifier::changed);
        QVERIFY(settles(*page, [&] {
            if (control == "notify")
                page->setNotify(false);
            else if (control == "every")
                page->chooseInterval(choice);
            else if (control == "from")
                page->chooseStartHour(choice);
            else if (control == "until")
                page->chooseEndHour(choice);
            else if (control == "quiz")
                page->setQuizMode(false);
            else if (control == "course")
                page->toggleCourse(choice);
            else
                page->chooseLanguage(choice);
        }));
        QCOMPARE(changed.count(), 1);
        const QJsonObject file = settingsFile();
        QCOMPARE(file.value(key), stored);
        // Only that field moved.
        QJsonObject expected = QJsonDocument::fromJson(Settings{}.toJson().text()).object();
        expected.insert(key, stored);
        QCOMPARE(file, expected);
    }

    // The saved settings give start hour 7, end hour 21, interval 45 and interface ru, as the
    // texts read back show. The start options number 7 and the end options 9, the last being
    // "23:00".
    void pickerTextsFollowTheSettings() {
        saveSettings(Settings{}.copyWith({}, {}, 7, 21, 45, {}, "ru"));
        const auto page = openPage();
        QCOMPARE(page->intervalText(), "45 min"); // not one of the options, shown all the same
        QCOMPARE(page->startText(), "7:00");
        QCOMPARE(page->endText(), "21:00");
        QCOMPARE(page->languageText(), "Русский");
        QCOMPARE(page->startOptions().size(), 7);
        QCOMPARE(page->endOptions().size(), 9);
        QCOMPARE(page->endOptions().last(), "23:00");
        // Anything but the two other names means English.
        QVERIFY(settles(*page, [&] { page->chooseLanguage("Klingon"); }));
        QCOMPARE(settings().ui, "en");
    }

    // Reminders are queued only while notify is on and a token is stored; switching notify off
    // empties both the count and the scheduler's pending list. After the token is cleared, refresh
    // lets the page see the change, and moving the start hour then queues none while notify stays
    // true.
    void remindersFollowTheSwitchAndThePairing() {
        const auto page = openPage();
        QVERIFY(settles(*page, [&] { page->chooseInterval("60 min"); }));
        QVERIFY(page->remindersQueued() > 0);
        QCOMPARE(page->queuedLine(), QStringLiteral("%1 reminders queued").arg(page->remindersQueued()));

        QVERIFY(settles(*page, [&] { page->setNotify(false); }));
        QCOMPARE(page->remindersQueued(), 0);
        QVERIFY(m_scheduler->pending().isEmpty());

        QVERIFY(settles(*page, [&] { page->setNotify(true); }));
        QVERIFY(page->remindersQueued() > 0);

        // On while unpaired: nothing to remind of.
        QCoro::waitFor(clearDeviceToken());
        QVERIFY(settles(*page, [&] { page->refresh(); }));
        QVERIFY(settles(*page, [&] { page->chooseStartHour("8:00"); }));
        QCOMPARE(page->remindersQueued(), 0);
        QVERIFY(settings().notify);
    }

    // Toggling off the only course leaves ["pt"] but still writes the file. Once en is added, pt
    // can be removed, making en the primary course. The chips list both courses with Portuguese
    // first, and "selected" follows the settings.
    void theLastCourseStays() {
        const auto page = openPage();
        QVERIFY(settles(*page, [&] { page->toggleCourse("pt"); }));
        QCOMPARE(settings().courses, QStringList{"pt"});
        QCOMPARE(settingsFile().value("courses").toArray(), QJsonArray{"pt"}); // saved all the same

        QVERIFY(settles(*page, [&] { page->toggleCourse("en"); }));
        QVERIFY(settles(*page, [&] { page->toggleCourse("pt"); }));
        QCOMPARE(settings().courses, QStringList{"en"});
        QCOMPARE(settings().primaryCourse(), "en");
        const QVariantList chips = page->courseChips();
        QCOMPARE(chips.size(), 2);
        QCOMPARE(chips.at(0).toMap().value("name").toString(), "Portuguese");
        QVERIFY(!chips.at(0).toMap().value("selected").toBool());
        QVERIFY(chips.at(1).toMap().value("selected").toBool());
    }

    // With a dictionary pointed at the server's pack folder, the en pack downloads. The percents
    // recorded on each changed signal start at 0, end at 100 and never fall, and the installed
    // line shows the entry count of catalogue entry 1. Deleting removes the pack file. Against an
    // unreachable address a failed download gives one banner, and with the page's "shown" property
    // false a second failure gives none. setDict(nullptr) detaches the page from these stack-held
    // dictionaries before they go.
    void aPackDownloadsDeletesAndFails() {
        const auto page = openPage();
        OfflineDict dict({m_server.baseUrl() + u"/packs-v1/"_s});
        page->setDict(&dict);
        QVERIFY(!packRow(*page, "en").value("installed").toBool());
        QVERIFY(packRow(*page, "en").value("line").toString().endsWith(" MB"));

        QList<int> percents;
        connect(page.get(), &SettingsPage::changed, this, [&] {
            const QVariantMap row = packRow(*page, "en");
            if (row.value("downloading").toBool())
                percents << row.value("percent").toInt();
        });
        page->downloadPack("en");
        QTRY_VERIFY_WITH_TIMEOUT(packRow(*page, "en").value("installed").toBool(), 20000);
        QVERIFY(!percents.isEmpty());
        QCOMPARE(percents.first(), 0);
        QCOMPARE(percents.last(), 100);
        QVERIFY(std::is_sorted(percents.cbegin(), percents.cend()));
        QCOMPARE(packRow(*page, "en").value("line").toString(),
                 QStringLiteral("✓ installed · %1").arg(OfflineDict::catalogue().at(1).entries));
        QVERIFY(!packRow(*page, "en").value("downloading").toBool());

        page->deletePack("en");
        QVERIFY(!packRow(*page, "en").value("installed").toBool());
        QVERIFY(!QFile::exists(OfflineDict::packPath("en")));

        OfflineDict unreachable({u"http://127.0.0.1:9/packs-v1/"_s});
        page->setDict(&unreachable);
        QSignalSpy banners(&Banners::instance(), &Banners::shown);
        page->downloadPack("pt");
        QTRY_COMPARE_WITH_TIMEOUT(banners.count(), 1, 20000);
        QCOMPARE(banners.first().first().toString(), "Download failed — check the connection.");
        const QVariantMap row = packRow(*page, "pt");
        QVERIFY(!row.value("downloading").toBool() && !row.value("installed").toBool());
        // Gone to another page meanwhile: nothing is said over it.
        page->setProperty("shown", false);
        page->downloadPack("pt");
        QTRY_VERIFY_WITH_TIMEOUT(!packRow(*page, "pt").value("downloading").toBool(), 20000);
        QTest::qWait(50);
        QCOMPARE(banners.count(), 1);
        page->setDict(nullptr);
    }

    // The deck starts as init's five cards, so "5 PT". A successful sync announces "Deck synced"
    // and changes the count. With the server unreachable, sync says the saved deck stays and the
    // line keeps the synced count. With the page not shown, sync still settles but raises no
    // banner.
    void syncOnlineAndOffline() {
        saveSettings(Settings{}.copyWith({}, false));
        const auto page = openPage();
        QCOMPARE(page->deckLine(), "5 PT");
        QSignalSpy banners(&Banners::instance(), &Banners::shown);
        QVERIFY(settles(*page, [&] { page->sync(); }));
        QCOMPARE(banners.takeFirst().first().toString(), "Deck synced");
        const QString synced = page->deckLine();
        QVERIFY(synced != "5 PT" && synced.endsWith(" PT"));

        api::ApiClient::instance().setBaseUrl("http://127.0.0.1:9");
        QVERIFY(settles(*page, [&] { page->sync(); }));
        QCOMPARE(banners.takeFirst().first().toString(),
                 "The server could not be reached — the saved deck stays.");
        QCOMPARE(page->deckLine(), synced);

        page->setProperty("shown", false);
        QVERIFY(settles(*page, [&] { page->sync(); }));
        QVERIFY(!page->syncing());
        QCOMPARE(banners.count(), 0);
    }

    // unpair deletes the stored token, clears the scheduler's pending reminders and raises
    // pairedNotifier's value by one. paired() may turn false only afterwards, hence QTRY_VERIFY.
    void unpairForgetsTheTokenAndTellsTheOtherPages() {
        const auto page = openPage();
        QVERIFY(settles(*page, [&] { page->setNotify(true); }));
        QVERIFY(!m_scheduler->pending().isEmpty());
        QVERIFY(page->paired());
        const int pairings = pairedNotifier().value();

        QVERIFY(settles(*page, [&] { page->unpair(); }));
        QCOMPARE(QCoro::waitFor(deviceToken()), std::nullopt);
        QVERIFY(m_scheduler->pending().isEmpty());
        QCOMPARE(pairedNotifier().value(), pairings + 1);
        QTRY_VERIFY(!page->paired());
        QCOMPARE(page->deviceLine(), "Not paired");
        QVERIFY(settings().notify); // back with the next pairing
    }

    // `earlier` of the `waiting` answers were made under another token than the one stored.
    void deviceAndWaitingLines_data() {
        // The device line is "Paired · " plus the first 8 characters of the token and an ellipsis
        // ("1a2b3c4d-5e6f" gives "1a2b3c4d…"), or the whole of a shorter token. The waiting line
        // counts queued answers in singular or plural. The earlier line counts answers under
        // another fingerprint and stays empty when unpaired, even with answers waiting.
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("waiting");
        QTest::addColumn<int>("earlier");
        QTest::addColumn<QString>("deviceLine");
        QTest::addColumn<QString>("waitingLine");
        QTest::addColumn<QString>("earlierLine");
        const QString two = "2 of them were given before this device was paired again.";
        QTest::newRow("one answer") << "1a2b3c4d-5e6f" << 1 << 0 << "Paired · 1a2b3c4d…"
                                    << "1 answer waiting to sync"
                                    << "";
        QTest::newRow("three answers, short token") << "abc" << 3 << 2 << "Paired · abc…"
                                                    << "3 answers waiting to sync" << two;
        QTest::newRow("one of an earlier pairing")
            << "abc" << 1 << 1 << "Paired · abc…"
            << "1 answer waiting to sync"
            << "1 of them was given before this device was paired again.";
        QTest::newRow("none") << "" << 0 << 0 << "Not paired"
                              << ""
                              << "";
        QTest::newRow("unpaired") << "" << 2 << 2 << "Not paired"
                                  << "2 answers waiting to sync"
                                  << "";
    }

    void deviceAndWaitingLines() {
        QFETCH(QString, token);
        QFETCH(int, waiting);
        QFETCH(int, earlier);
        QFETCH(QString, deviceLine);
        QFETCH(QString, waitingLine);
        QFETCH(QString, earlierLine);
        QJsonArray queue;
        for (int i = 0; i < waiting; ++i) {
            QJsonObject answer{
                {"card_id", QStringLiteral("c%1").arg(i)}, {"grade", 3}, {"exercise", "app"}, {"at", ""}};
            // The first `earlier` answers are fingerprinted with "earlier-device" and the rest
            // with the row's token.
            answer.insert("token_fp", tokenFingerprint(i < earlier ? "earlier-device" : token));
            queue.append(answer);
        }
        test::writeFile(m_dir + "/tv_queue.json", QJsonDocument(queue).toJson());
        // The queue file is written before this call so that the queue reloads from it.
        resetAnswerQueueForTests();
        if (token.isEmpty())
            QCoro::waitFor(clearDeviceToken());
        else
            QCoro::waitFor(setDeviceToken(token));
        // The page's own first refresh may settle after the helper's: wait for the numbers.
        const auto page = openPage();
        QTRY_COMPARE(page->deviceLine(), deviceLine);
        QTRY_COMPARE(page->waitingLine(), waitingLine);
        QTRY_COMPARE(page->earlierLine(), earlierLine);
    }

    // Answers given before the device was paired again reach the account paired now only when
    // the user sends them; discarded, they reach none.
    void earlierAnswersAreSentOrDiscarded() {
        // Answers are queued under the fingerprint of "earlier-device", not the stored token.
        // Sending the two delivers them to the current account: the server's answer total grows by
        // 2 and both lines empty. Discarding the third empties the queue file and leaves the total
        // at before + 2.
        HttpClient http(m_server.baseUrl());
        const QByteArray token = m_token.toUtf8();
        const QJsonArray cards =
            http.get("/api/deck?course=pt&limit=2000", token).json.value("cards").toArray();
        QVERIFY(cards.size() >= 3);
        const int before =
            http.get("/api/stats", token).json.value("totals").toObject().value("answers").toInt();
        // Each call rewrites tv_queue.json and reloads the queue. Each answer gets its own
        // answer_id "earlier-<index>".
        auto queueEarlier = [&](QList<int> picks) {
            QJsonArray queue;
            for (const int i : picks)
                queue.append(QJsonObject{{"card_id", cards[i].toObject().value("id")},
                                         {"grade", 3},
                                         {"exercise", "app"},
                                         {"at", ""},
                                         {"answer_id", QStringLiteral("earlier-%1").arg(i)},
                                         {"token_fp", tokenFingerprint("earlier-device")}});
            test::writeFile(m_dir + "/tv_queue.json", QJsonDocument(queue).toJson());
            resetAnswerQueueForTests();
        };

        queueEarlier({0, 1});
        auto page = openPage();
        QTRY_COMPARE(page->earlierLine(), "2 of them were given before this device was paired again.");
        QVERIFY(settles(*page, [&] { page->sendEarlierAnswers(); }));
        QCOMPARE(page->waitingLine(), "");
        QCOMPARE(page->earlierLine(), "");
        QCOMPARE(http.get("/api/stats", token).json.value("totals").toObject().value("answers").toInt(),
                 before + 2);

        queueEarlier({2});
        // Reopened so the page reads the queue rewritten just above.
        page = openPage();
        QTRY_COMPARE(page->waitingLine(), "1 answer waiting to sync");
        QVERIFY(settles(*page, [&] { page->discardEarlierAnswers(); }));
        QCOMPARE(page->waitingLine(), "");
        QCOMPARE(page->earlierLine(), "");
        QCOMPARE(QJsonDocument::fromJson(test::readFile(m_dir + "/tv_queue.json")).array(), QJsonArray());
        QCOMPARE(http.get("/api/stats", token).json.value("totals").toObject().value("answers").toInt(),
                 before + 2);
    }

    // Writing 1536 × 1024 bytes into the audio cache shows as "1.5 MB" after a refresh, that is
    // 1536 KiB divided by 1024; clearing the cache brings the line back to "0.0 MB".
    void theAudioCacheSizeAndClear() {
        const auto page = openPage();
        QCOMPARE(page->audioCacheText(), "0.0 MB");
        const std::optional<QString> file = audio::_cacheFile("audio_test.mp3");
        QVERIFY(file);
        QVERIFY(audio::_store(*file, QByteArray(1536 * 1024, 'x')));
        QVERIFY(settles(*page, [&] { page->refresh(); }));
        QCOMPARE(page->audioCacheText(), "1.5 MB");
        QVERIFY(settles(*page, [&] { page->clearAudioCache(); }));
        QCOMPARE(page->audioCacheText(), "0.0 MB");
    }

    // A scheduler that cannot save ends the change with its error in a banner; the setting is
    // saved and the page keeps its numbers.
    void aFailingSchedulerIsShownNotHalfDrawn() {
        saveSettings(Settings{}.copyWith({}, false));
        const auto page = openPage();
        // A directory named like the reminders file makes the scheduler's save fail.
        QDir(m_dir).mkdir("tv_reminders.json");
        QSignalSpy banners(&Banners::instance(), &Banners::shown);
        // Despite the failure the change still settles. Notify is true in the file, the reminder
        // count stays 0, exactly one banner carries the error, and the device line still shows the
        // token.
        QVERIFY(settles(*page, [&] { page->setNotify(true); }));
        QCOMPARE(banners.count(), 1);
        QCOMPARE(banners.first().first().toString(), "The reminders could not be saved");
        QVERIFY(settingsFile().value("notify").toBool());
        QCOMPARE(page->remindersQueued(), 0);
        QCOMPARE(page->deviceLine(), "Paired · " + m_token.left(8) + "…");
    }
};

// No GUI application is needed because nothing is drawn.
QTEST_GUILESS_MAIN(TestSettingsPage)
#include "tst_settings_page.moc"
