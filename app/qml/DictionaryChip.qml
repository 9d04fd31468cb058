import QtQuick
import QtQuick.Controls
import Tovira

// One filter chip of the dictionary page: a unit, a tag or the favourites.
AbstractButton {
    id: chip
    property bool selected
    property color selectedColour: Theme.kAccent

    focusPolicy: Qt.TabFocus
    padding: 0
    implicitWidth: chipLabel.implicitWidth + 22
    implicitHeight: chipLabel.implicitHeight + 12
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected

    contentItem: Text {
        id: chipLabel
        textFormat: Text.PlainText
        text: chip.text
        font.pixelSize: 13
        color: chip.selected ? Theme.kBg : Theme.kText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: FocusRing {
        radius: height / 2
        color: chip.selected ? chip.selectedColour : Theme.kPanel
        focused: chip.visualFocus
        edge: chip.selected ? chip.selectedColour : Theme.kBorder
        edgeWidth: 1
    }
}
