// The yardstick: one ApplicationWindow in the Material style with a label and a button.

#include "first_frame.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        ApplicationWindow {
            width: 480; height: 860; visible: true
            Column {
                anchors.centerIn: parent
                Label { text: "Hello" }
                Button { text: "Press" }
            }
        })");
    reportFirstFrame();
    return QGuiApplication::exec();
}
