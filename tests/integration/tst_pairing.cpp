/*
 * Exercises pairing against the reference server process: the dialog with refused, accepted and
 * blank codes, and the prompt that makes a fresh account. Outcomes are read from the banner
 * signal, the dialog's finished signal and the device token in the real keyring. init points the
 * API client back at the server and clears the token and deck cache, so every test starts unpaired
 * whatever the one before changed.
 */
#include "data/api/api_client.h"
#include "data/store/deck_cache.h"
#include "data/store/device_token.h"
#include "data/store/settings.h"
#include "platform/plugin_registry.h"
#include "platform/secure_storage.h"
#include "real_keyring.h"
#include "support/http_client.h"
#include "support/server_process.h"
#include "test_env.h"
#include "widgets/banner/banners.h"
#include "widgets/pairing/pair_prompt.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tovira;

// Pairing against the reference server: a code from its "link" command, or a new account.
class TestPairing : public QObject {
    Q_OBJECT
    QTemporaryDir m_data;
    ServerProcess m_server;

    static std::optional<QString> token() { return QCoro::waitFor(deviceToken()); }

    // A pairing code, as the chat bot's /link answers it.
    QString linkCode() {
        QByteArray out;
        QByteArray err;
        // Runs the server's link command over the same data directory. A nonzero exit yields an
        // empty code, which the test that asks for one then fails on.
        if (ServerProcess::run({"link", "--data", m_data.path()}, &out, &err) != 0)
            return {};
        // The code is the last line of the trimmed output, so anything printed before it is
        // ignored.
        return QString::fromUtf8(out).trimmed().split(u'\n').last().trimmed();
    }

private Q_SLOTS:
    void initTestCase() {
        test::freshAppData();
        test::useRealKeyring(this);
        QVERIFY(m_server.start(m_data.path()));
        // Reminders stay out of it: they have their own tests.
        settingsNotifier().set(Settings{}.copyWith({}, false));
    }

    void init() {
        api::ApiClient::instance().setBaseUrl(m_server.baseUrl());
        QCoro::waitFor(clearDeviceToken());
        deckCache().clear();
    }

    void cleanupTestCase() { QCoro::waitFor(clearDeviceToken()); }

    void aRefusedCodeStoresNothing() {
        QSignalSpy banners(&Banners::instance(), &Banners::shown);
        PairDialog dialog;
        QSignalSpy finished(&dialog, &PairDialog::finished);
        dialog.submit("0b7c4e2a-0000-4000-8000-000000000000");
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(banners.last().first().toString(), "That code was not accepted — send /link again");
        QCOMPARE(token(), std::nullopt);
    }

    void noBannerOverTheScreenTheUserWentOnTo() {
        QSignalSpy banners(&Banners::instance(), &Banners::shown);
        PairDialog dialog;
        QSignalSpy finished(&dialog, &PairDialog::finished);
        dialog.submit("0b7c4e2a-0000-4000-8000-000000000000");
        // Cleared after submit but before the answer comes back, so the refusal finds the opener
        // gone and shows no banner.
        dialog.setProperty("openerShown", false);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(banners.count(), 0);
    }

    void anAcceptedCodeIsStoredTrimmed() {
        const QString code = linkCode();
        QVERIFY(!code.isEmpty());
        QSignalSpy banners(&Banners::instance(), &Banners::shown);
        QSignalSpy paired(&pairedNotifier(), &Counter::changed);
        PairDialog dialog;
        QSignalSpy finished(&dialog, &PairDialog::finished);
        // Blanks and a newline surround the code, yet the stored token must equal the bare code.
        dialog.submit("  " + code + " \n");
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(banners.last().first().toString(), "Paired");
        QCOMPARE(token(), code);
        QCOMPARE(paired.count(), 1);
        QVERIFY(deckCache().get("pt") && !deckCache().get("pt")->isEmpty());
    }

    void blankCodesDoNothing_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   \t";
    }

    void blankCodesDoNothing() {
        QFETCH(QString, code);
        QSignalSpy banners(&Banners::instance(), &Banners::shown);
        PairDialog dialog;
        QSignalSpy finished(&dialog, &PairDialog::finished);
        dialog.submit(code);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(banners.count(), 0);
        QCOMPARE(token(), std::nullopt);
    }

    void startHereMakesAnAccount() {
        // Courses are set first so the new account gets pt and en, which the server's progress
        // answer below reads back.
        settingsNotifier().set(settings().copyWith(QStringList{"pt", "en"}));
        QSignalSpy banners(&Banners::instance(), &Banners::shown);
        PairPrompt prompt;
        prompt.startHere();
        QVERIFY(prompt.busy());
        QTRY_VERIFY(!prompt.busy());
        QCOMPARE(banners.last().first().toString(), "Your deck is ready");
        const std::optional<QString> stored = token();
        QVERIFY(stored && stored->size() == 36);
        HttpClient http(m_server.baseUrl());
        const QJsonObject progress = http.get("/api/progress", stored->toUtf8()).json;
        QCOMPARE(progress.value("courses").toVariant().toStringList().join(","), "pt,en");
        // Settings are shared across tests, so the courses go back to pt alone.
        settingsNotifier().set(settings().copyWith(QStringList{"pt"}));
    }

    void startHereWithoutAServer() {
        // Nothing is expected to listen at this address, so the account call fails and reports no
        // connection.
        api::ApiClient::instance().setBaseUrl("http://127.0.0.1:9");
        QSignalSpy banners(&Banners::instance(), &Banners::shown);
        PairPrompt prompt;
        prompt.startHere();
        QTRY_VERIFY(!prompt.busy());
        QCOMPARE(banners.last().first().toString(), "No connection");
        QCOMPARE(token(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestPairing)
#include "tst_pairing.moc"
