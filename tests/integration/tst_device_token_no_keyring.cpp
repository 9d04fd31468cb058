/*
 * Checks device-token storage when KeychainStorage can reach no keyring. A failed read gives no
 * token, and a refused write reaches the caller as SecureStorageError and stores nothing. A
 * pairing through PairDialog, whose server part succeeds, then ends as failed with one banner
 * naming the keyring and no change to the paired counter.
 */
#include "data/api/api_client.h"
#include "data/store/device_token.h"
#include "platform/plugin_registry.h"
#include "platform/secure_storage.h"
#include "plugins/keychain/keychain_storage.h"
#include "scripted_server.h"
#include "test_env.h"
#include "widgets/banner/banners.h"
#include "widgets/pairing/pair_prompt.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

using namespace tovira;
using tovira::test::ScriptedServer;

namespace {
// Waiting on a task that throws never returns: catch inside the task.
QCoro::Task<bool> stored(QString code) {
    try {
        // true only when the write completed; a SecureStorageError becomes false.
        co_await setDeviceToken(code);
        co_return true;
    } catch (const SecureStorageError&) {
        co_return false;
    }
}
} // namespace

// Runs with a session bus address that leads nowhere: no keyring at all.
class TestDeviceTokenNoKeyring : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        test::freshAppData();
        // Registered once for the whole run, so every test below goes through this keyring, which
        // cannot be reached.
        PluginRegistry::instance().registerPlugin(plugin_names::secureStorage,
                                                  new host::KeychainStorage(QStringLiteral("Tovira"), this));
    }

    // The read failure is swallowed into nullopt rather than thrown.
    void aReadFailureCountsAsNoToken() { QCOMPARE(QCoro::waitFor(deviceToken()), std::nullopt); }

    void aRefusedWriteReachesTheCallerAndLeavesNoToken() {
        QVERIFY(!QCoro::waitFor(stored(QStringLiteral("code"))));
        QCOMPARE(QCoro::waitFor(deviceToken()), std::nullopt);
    }

    void aPairingTheKeyringRefusesSaysSo() {
        // Every request gets 200 with an empty JSON object, so only storing the token can fail.
        ScriptedServer server(
            [](const auto&) { return ScriptedServer::Reply{ScriptedServer::answer(200, "{}")}; });
        api::ApiClient::instance().setBaseUrl(server.url());
        QSignalSpy banners(&Banners::instance(), &Banners::shown);
        QSignalSpy paired(&pairedNotifier(), &Counter::changed);
        PairDialog dialog;
        QSignalSpy finished(&dialog, &PairDialog::finished);
        dialog.submit("0b7c4e2a-1f35-4d8e-9a61-3c2b5d7e9f10");
        QTRY_COMPARE(finished.count(), 1);
        // The dialog finishes with false.
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(banners.count(), 1);
        QVERIFY(banners.first().first().toString().contains("keyring"));
        QCOMPARE(paired.count(), 0);
        QCOMPARE(QCoro::waitFor(deviceToken()), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestDeviceTokenNoKeyring)
#include "tst_device_token_no_keyring.moc"
