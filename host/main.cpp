#include "main/tovira_app.h"
#include "main_window.h"
#include "plugins/deep_links/local_socket_deep_links.h"

#include <QApplication>
#include <QLockFile>

namespace {
constexpr int kLaunchLockWaitMs = 10000;
} // namespace

int main(int argc, char* argv[]) {
    // The FFmpeg media backend crashes on machines without a sound device; GStreamer does not.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tovira"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tovira"));
    QApplication::setDesktopFileName(QStringLiteral("tovira"));

    using tovira::host::LocalSocketDeepLinks;
    const QString link = LocalSocketDeepLinks::linkFromArguments(QApplication::arguments());
    const QString instanceName = LocalSocketDeepLinks::defaultInstanceName();
    // Held from looking for a running instance until this one listens, so that two launches at
    // once cannot both find none. A lock not had in time only leaves that small gap open.
    QLockFile launching(instanceName + QStringLiteral(".lock"));
    launching.tryLock(kLaunchLockWaitMs);
    // One window per user: a later launch hands its link to the running one and leaves.
    if (LocalSocketDeepLinks::forwardToRunningInstance(instanceName, link))
        return 0;

    tovira::prepareApplication();
    tovira::host::MainWindow window(link);
    launching.unlock();
    return QApplication::exec();
}
