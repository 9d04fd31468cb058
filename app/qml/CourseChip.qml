import QtQuick
import QtQuick.Controls
import Tovira

// One course of the card page's title row: its code, filled when it is the current course.
AbstractButton {
    id: chip
    property string code
    property bool current

    focusPolicy: Qt.TabFocus
    padding: 0
    implicitWidth: chipLabel.implicitWidth + 20
    implicitHeight: chipLabel.implicitHeight + 8
    Accessible.name: code.toUpperCase()

    contentItem: Text {
        id: chipLabel
        text: chip.code.toUpperCase()
        font.pixelSize: 12
        font.weight: 600
        color: chip.current ? Theme.kBg : Theme.kMuted
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: FocusRing {
        radius: 8
        color: chip.current ? Theme.kAccent : Theme.kPanel2
        focused: chip.visualFocus
        edge: chip.current ? Theme.kAccent : Theme.kBorder
        edgeWidth: 1
    }
}
