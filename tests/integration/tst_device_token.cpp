#include "data/store/device_token.h"
#include "platform/plugin_registry.h"
#include "plugins/keychain/keychain_storage.h"
#include "real_keyring.h"
#include "test_env.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QDirIterator>
#include <QTest>

using namespace tovira;

namespace {

// The real keyring, with a read that answers only after a while (a locked or busy keyring).
class SlowKeyring : public SecureStorage {
public:
    SlowKeyring(SecureStorage* keyring, QObject* parent)
        : SecureStorage(parent)
        , m_keyring(keyring) {}

    QCoro::Task<std::optional<QString>> read(QString key) override {
        std::optional<QString> value = co_await m_keyring->read(key);
        co_await QCoro::sleepFor(std::chrono::milliseconds(1000));
        co_return value;
    }
    QCoro::Task<> write(QString key, QString value) override { co_await m_keyring->write(key, value); }
    QCoro::Task<> remove(QString key) override { co_await m_keyring->remove(key); }

private:
    SecureStorage* m_keyring;
};

} // namespace

// Runs against the real keyring daemon that scripts/test starts on a private session bus.
class TestDeviceToken : public QObject {
    Q_OBJECT
    QString m_dir;
    host::KeychainStorage* m_keyring = nullptr;

    static std::optional<QString> readToken() { return QCoro::waitFor(deviceToken()); }

    // Whatever is in the folder must never contain the token.
    void verifyNoFileHolds(const QString& token) {
        QDirIterator it(m_dir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            QVERIFY2(!test::readFile(it.next()).contains(token.toUtf8()), qPrintable(it.filePath()));
    }

private Q_SLOTS:
    void initTestCase() {
        m_dir = test::freshAppData();
        m_keyring = test::useRealKeyring(this);
    }

    void cleanupTestCase() { QCoro::waitFor(clearDeviceToken()); }

    void roundTripThroughTheKeyring() {
        QCoro::waitFor(setDeviceToken(QStringLiteral("  0b7c4e2a-1f35-4d8e-9a61-3c2b5d7e9f10 \n")));
        QCOMPARE(readToken(), QString("0b7c4e2a-1f35-4d8e-9a61-3c2b5d7e9f10"));
        QCOMPARE(readToken(), QString("0b7c4e2a-1f35-4d8e-9a61-3c2b5d7e9f10")); // reading leaves it in place

        // A fresh reader (as after a restart) asks the keyring itself.
        const auto stored = QCoro::waitFor(m_keyring->read(QStringLiteral("device_token")));
        QCOMPARE(stored, QString("0b7c4e2a-1f35-4d8e-9a61-3c2b5d7e9f10"));
        verifyNoFileHolds(QStringLiteral("0b7c4e2a"));
    }

    void clearForgetsButKeepsFiles() {
        test::writeFile(m_dir + "/tv_deck_pt.json", "[]");
        QCoro::waitFor(setDeviceToken(QStringLiteral("token-to-clear")));
        QCoro::waitFor(clearDeviceToken());
        QCOMPARE(readToken(), std::nullopt);
        QCOMPARE(QCoro::waitFor(m_keyring->read(QStringLiteral("device_token"))), std::nullopt);
        QVERIFY(QFile::exists(m_dir + "/tv_deck_pt.json"));
        // Clearing twice is not an error.
        QCoro::waitFor(clearDeviceToken());
    }

    // The first read of a run is still under way when the user unpairs or pairs again: the
    // keyring's late answer must not bring the old token back.
    void aSlowFirstReadNeverUndoesAChange_data() {
        QTest::addColumn<std::optional<QString>>("change");
        QTest::newRow("unpaired") << std::optional<QString>();
        QTest::newRow("paired again") << std::optional<QString>("new-token");
    }

    void aSlowFirstReadNeverUndoesAChange() {
        QFETCH(std::optional<QString>, change);
        QCoro::waitFor(clearDeviceToken());
        QCoro::waitFor(m_keyring->write(QStringLiteral("device_token"), QStringLiteral("old-token")));
        auto* slow = new SlowKeyring(m_keyring, this);
        PluginRegistry::instance().registerPlugin(plugin_names::secureStorage, slow);

        std::optional<std::optional<QString>> firstRead;
        auto read = [&]() -> QCoro::Task<> { firstRead = co_await deviceToken(); };
        [[maybe_unused]] auto reading = read();
        QVERIFY(!firstRead);
        if (change)
            QCoro::waitFor(setDeviceToken(*change));
        else
            QCoro::waitFor(clearDeviceToken());
        QTRY_VERIFY(firstRead);
        QCOMPARE(*firstRead, change);
        QCOMPARE(readToken(), change);

        PluginRegistry::instance().registerPlugin(plugin_names::secureStorage, m_keyring);
        delete slow;
    }

    void replacingATokenKeepsTheNewOne() {
        QCoro::waitFor(setDeviceToken(QStringLiteral("first")));
        QCoro::waitFor(setDeviceToken(QStringLiteral("second")));
        QCOMPARE(readToken(), QString("second"));
        QCOMPARE(QCoro::waitFor(m_keyring->read(QStringLiteral("device_token"))), QString("second"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceToken)
#include "tst_device_token.moc"
