// Flushes a queue of answers to a loopback server in the same process that accepts each one,
// and prints how many bytes the process wrote meanwhile (the kernel's counts in /proc/self/io),
// how long it took and how large the queue file was. Usage: queue_flush [answers] (2000 when not
// given). Runs in a temporary data folder of its own.

#include "data/api/api_client.h"
#include "data/store/answer_queue.h"
#include "data/store/device_token.h"
#include "platform/plugin_registry.h"
#include "platform/secure_storage.h"
#include "scripted_server.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace tovira;

namespace {

// The token in memory: the bench measures the queue's files, not the keyring, and so runs
// without a keyring daemon.
class MemoryKeyring : public SecureStorage {
public:
    using SecureStorage::SecureStorage;
    QCoro::Task<std::optional<QString>> read(QString key) override { co_return m_values.value(key); }
    QCoro::Task<> write(QString key, QString value) override {
        m_values.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override {
        m_values.remove(key);
        co_return;
    }

private:
    QHash<QString, QString> m_values;
};

// A counter of /proc/self/io: "wchar", the bytes handed to write calls (files and sockets
// alike), or "write_bytes", the bytes sent towards the disk (whole pages).
qint64 ioCounter(const QByteArray& name) {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().toLongLong();
    return -1;
}

QByteArray queueOf(int answers) {
    QJsonArray queue;
    for (int i = 0; i < answers; ++i)
        queue.append(QJsonObject{
            {"card_id", QStringLiteral("pt-card-%1").arg(i)},
            {"grade", 1 + i % 4},
            {"exercise", "app_term_trans"},
            {"at", "2026-03-01T10:00:00.000"},
            {"answer_id", QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'))}});
    return QJsonDocument(queue).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char* argv[]) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tovira-queue-bench"));
    const int answers = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;

    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    const QByteArray queue = queueOf(answers);
    QFile file(dir + QStringLiteral("/tv_queue.json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(queue) != queue.size())
        return 1;
    file.close();

    PluginRegistry::instance().registerPlugin(plugin_names::secureStorage, new MemoryKeyring(&app));
    test::ScriptedServer server([](const auto&) {
        return test::ScriptedServer::Reply{
            test::ScriptedServer::answer(200, R"({"due":"2026-03-02T10:00:00"})")};
    });
    api::ApiClient::instance().setBaseUrl(server.url());

    QTimer::singleShot(0, &app, [&] {
        [](int count, qsizetype queueBytes, const test::ScriptedServer* server) -> QCoro::Task<> {
            co_await setDeviceToken(QStringLiteral("bench-device"));
            (void)pendingAnswers(); // read before the count starts
            const qint64 handed = ioCounter("wchar");
            const qint64 toDisk = ioCounter("write_bytes");
            QElapsedTimer clock;
            clock.start();
            const int sent = co_await flushQueue();
            const qint64 elapsed = clock.elapsed();
            const qint64 written = ioCounter("wchar") - handed;
            const qint64 disk = ioCounter("write_bytes") - toDisk;
            std::printf("answers %d, sent %d, requests %lld, queue file %lld bytes\n", count, sent,
                        qsizetype(server->requests().size()), qsizetype(queueBytes));
            std::printf("written %lld bytes (%.1f per answer; files and the loopback HTTP of both ends),\n"
                        "towards the disk %lld bytes, %lld ms\n",
                        written, sent > 0 ? double(written) / sent : 0.0, disk, elapsed);
            QCoreApplication::exit(sent == count ? 0 : 1);
        }(answers, queue.size(), &server);
    });
    return QCoreApplication::exec();
}
