import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// A labelled picker: the current value in a pill that opens a menu of the options. The current
// value need not be one of them.
RowLayout {
    id: picker
    property string label
    property string value
    property var options: []
    property alias pill: pill
    signal chosen(string option)

    spacing: 12

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: picker.label
        font.pixelSize: 15
        color: Theme.kText
        wrapMode: Text.WordWrap
    }

    AbstractButton {
        id: pill
        objectName: picker.objectName + "Pill"
        // Opened from the keyboard, the menu gives the focus back with its ring.
        property bool openedByKeyboard
        focusPolicy: Qt.TabFocus
        padding: 8
        leftPadding: 12
        rightPadding: 6
        Accessible.role: Accessible.ComboBox
        Accessible.name: picker.label + ": " + picker.value
        // One width for short values, so that the pills of a group line up.
        implicitWidth: Math.max(88, pillRow.implicitWidth + leftPadding + rightPadding)
        implicitHeight: pillRow.implicitHeight + topPadding + bottomPadding
        contentItem: Item {
            Row {
                id: pillRow
                anchors.centerIn: parent
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    text: picker.value
                    font.pixelSize: 13
                    color: Theme.kText
                    anchors.verticalCenter: parent.verticalCenter
                }
                Icon { glyph: Icons.arrowDropDown; size: 20; tint: Theme.kMuted; anchors.verticalCenter: parent.verticalCenter }
            }
        }
        background: FocusRing {
            radius: 8
            color: Theme.kPanel2
            edge: Theme.kBorder
            edgeWidth: 1
            focused: pill.visualFocus
        }
        onClicked: {
            openedByKeyboard = visualFocus
            menu.open()
        }

        LazyPopup {
            id: menu
            sourceComponent: AppMenu {
                id: options
                objectName: picker.objectName + "Menu"
                parent: pill
                y: pill.height
                // Opened from the keyboard, the current option (or the first) has the focus.
                onOpened: {
                    const index = Math.max(0, picker.options.indexOf(picker.value))
                    if (options.count > index)
                        options.currentIndex = index
                }
                onClosed: KeyGestures.passFocus(pill, pill.openedByKeyboard)

                Instantiator {
                    model: picker.options
                    delegate: MenuItem {
                        required property string modelData
                        text: modelData
                        height: 48
                        Accessible.name: modelData
                        onTriggered: picker.chosen(modelData)
                    }
                    onObjectAdded: (index, object) => options.insertItem(index, object)
                    onObjectRemoved: (index, object) => options.removeItem(object)
                }
            }
        }
    }
}
