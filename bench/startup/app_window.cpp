// The app as the program `tovira` starts it, telling the bench about its first frame.

#include "first_frame.h"
#include "main/tovira_app.h"
#include "main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tovira"));
    tovira::prepareApplication();
    tovira::host::MainWindow window{QString()};
    reportFirstFrame();
    return QApplication::exec();
}
