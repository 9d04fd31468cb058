import QtQuick
import QtQuick.Controls
import Tovira

// The banner messages of the whole window: one at a time, floating above the bottom edge.
Item {
    id: host
    anchors.fill: parent
    z: 1000

    Connections {
        target: Banners
        function onShown(text, durationMs) {
            label.text = text
            banner.opacity = 1
            hideTimer.interval = durationMs
            hideTimer.restart()
        }
    }

    Timer {
        id: hideTimer
        onTriggered: banner.opacity = 0
    }

    Rectangle {
        id: banner
        objectName: "banner"
        property alias text: label.text
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 84
        width: Math.min(parent.width - 32, label.implicitWidth + 32)
        height: label.implicitHeight + 24
        radius: 10
        color: Theme.bannerBackground
        border.color: Theme.kBorder
        opacity: 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 150 } }

        Text {
            id: label
            objectName: "bannerText"
            textFormat: Text.PlainText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, host.width - 64)
            color: Theme.kText
            wrapMode: Text.WordWrap
        }
    }
}
