import QtQuick
import Tovira
import QtQuick.Controls

// One item of the bottom bar: an outlined icon, filled when selected, over its label.
AbstractButton {
    id: item
    property string label
    property string glyph
    property bool selected

    readonly property color tint: selected ? Theme.kAccent : Theme.kMuted

    focusPolicy: Qt.TabFocus
    Accessible.name: label
    Accessible.role: Accessible.PageTab

    contentItem: Column {
        spacing: 2
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: item.glyph
            size: 24
            outlined: !item.selected
            tint: item.tint
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            width: item.width - 4
            horizontalAlignment: Text.AlignHCenter
            text: item.label
            color: item.tint
            font.pixelSize: 11
            font.weight: item.selected ? 600 : 400
            elide: Text.ElideRight
        }
    }

    background: Rectangle {
        color: "transparent"
        radius: 8
        border.width: item.visualFocus ? 2 : 0
        border.color: Theme.kAccent
    }
}
