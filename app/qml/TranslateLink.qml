import QtQuick
import QtQuick.Controls
import Tovira

// A text link of the translate page, in the accent colour, reached by Tab.
AbstractButton {
    id: link
    property color tint: Theme.kAccent
    property real size: 14

    focusPolicy: Qt.TabFocus
    padding: 4
    Accessible.name: text
    Accessible.role: Accessible.Link
    contentItem: Text {
        text: link.text
        font.pixelSize: link.size
        font.underline: link.hovered
        color: link.tint
        wrapMode: Text.WordWrap
    }
    background: FocusRing { color: "transparent"; radius: 6; focused: link.visualFocus }
}
