#include "data/store/device_token.h"
#include "platform/plugin_registry.h"
#include "platform/secure_storage.h"
#include "plugins/keychain/keychain_storage.h"
#include "test_env.h"

#include <QCoroTask>
#include <QTest>

using namespace tovira;

namespace {
// Waiting on a task that throws never returns: catch inside the task.
QCoro::Task<bool> stored(QString code) {
    try {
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
        PluginRegistry::instance().registerPlugin(plugin_names::secureStorage,
                                                  new host::KeychainStorage(QStringLiteral("Tovira"), this));
    }

    void aReadFailureCountsAsNoToken() { QCOMPARE(QCoro::waitFor(deviceToken()), std::nullopt); }

    void aRefusedWriteReachesTheCallerAndLeavesNoToken() {
        QVERIFY(!QCoro::waitFor(stored(QStringLiteral("code"))));
        QCOMPARE(QCoro::waitFor(deviceToken()), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestDeviceTokenNoKeyring)
#include "tst_device_token_no_keyring.moc"
