import QtQuick
import QtQuick.Controls
import Tovira

// A flat button whose label is its colour: "Pair", "Sync", "Clear", "Download".
AbstractButton {
    id: button
    property color tint: Theme.kAccent
    property string glyph: ""

    focusPolicy: Qt.TabFocus
    padding: 8
    leftPadding: 10
    rightPadding: 10
    Accessible.name: text
    implicitWidth: row.implicitWidth + leftPadding + rightPadding
    implicitHeight: Math.max(36, row.implicitHeight + topPadding + bottomPadding)

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Icon {
                visible: button.glyph !== ""
                glyph: button.glyph
                size: 16
                tint: button.tint
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                textFormat: Text.PlainText
                text: button.text
                font.pixelSize: 14
                font.weight: 600
                color: button.tint
                opacity: button.enabled ? 1 : 0.5
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    background: FocusRing {
        radius: 8
        color: button.down ? Qt.rgba(button.tint.r, button.tint.g, button.tint.b, 0.12) : "transparent"
        focused: button.visualFocus
    }
}
