import QtQuick
import QtQuick.Controls
import Tovira

// A language chip of the input row: shows the chosen language and opens a menu of the others.
AbstractButton {
    id: chip
    property string code
    property var choices: []
    // "From" or "To", for the accessible name.
    property string role
    property var labelFor: function (c) { return c }
    // Opened from the keyboard, the menu gives the focus back with its ring.
    property bool openedByKeyboard
    signal chosen(string code)

    focusPolicy: Qt.TabFocus
    padding: 0
    implicitWidth: row.implicitWidth + 20
    implicitHeight: 34
    Accessible.name: role + ": " + labelFor(code)
    Accessible.role: Accessible.ButtonMenu
    onClicked: {
        openedByKeyboard = visualFocus
        menu.open()
    }

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 2
            Text {
                textFormat: Text.PlainText
                text: chip.labelFor(chip.code)
                font.pixelSize: 13
                font.weight: 600
                color: Theme.kText
                anchors.verticalCenter: parent.verticalCenter
            }
            Icon { glyph: Icons.arrowDropDown; size: 18; anchors.verticalCenter: parent.verticalCenter }
        }
    }
    background: FocusRing {
        radius: 8
        color: Theme.kPanel2
        focused: chip.visualFocus
        edge: Theme.kBorder
        edgeWidth: 1
    }

    LazyPopup {
        id: menu
        sourceComponent: AppMenu {
            objectName: chip.objectName + "Menu"
            parent: chip
            y: chip.height
            onClosed: KeyGestures.passFocus(chip, chip.openedByKeyboard)
            Repeater {
                model: chip.choices
                MenuItem {
                    required property string modelData
                    objectName: chip.objectName + "_" + modelData
                    text: chip.labelFor(modelData)
                    height: 48
                    Accessible.name: text
                    onTriggered: chip.chosen(modelData)
                }
            }
        }
    }
}
