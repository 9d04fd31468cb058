// A stand-in for the app that only flushes its answer queue, so a test can kill it mid-flush.
// Arguments: the server URL and the keyring service holding the device token. Its files live
// under $XDG_DATA_HOME/tovira-queue-child.

#include "data/api/api_client.h"
#include "data/store/answer_queue.h"
#include "platform/plugin_registry.h"
#include "plugins/keychain/keychain_storage.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tovira-queue-child"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    tovira::api::ApiClient::instance().setBaseUrl(args[1]);
    tovira::PluginRegistry::instance().registerPlugin(tovira::plugin_names::secureStorage,
                                                      new tovira::host::KeychainStorage(args[2], &app));
    QTimer::singleShot(0, &app, [] {
        [](int) -> QCoro::Task<> {
            const int sent = co_await tovira::flushQueue();
            std::printf("sent %d\n", sent);
            QCoreApplication::exit(0);
        }(0);
    });
    return QCoreApplication::exec();
}
