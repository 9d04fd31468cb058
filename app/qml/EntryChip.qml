import QtQuick
import Tovira

// A small label of the entry sheet: plain, or the accent chip of the card's unit.
Rectangle {
    property string text
    property bool accent

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    radius: 6
    color: accent ? Qt.rgba(Theme.kAccent.r, Theme.kAccent.g, Theme.kAccent.b, 0.15) : Theme.kPanel2
    border.width: 1
    border.color: accent ? Theme.kAccent : Theme.kBorder
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Text {
        id: label
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: parent.text
        font.pixelSize: 12
        color: parent.accent ? Theme.kAccent : Theme.kMuted
    }
}
