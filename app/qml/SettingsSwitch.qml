import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// A labelled switch with an optional line under the label. It shows `on` and asks for the
// other value through flipped(); the owner decides, so the switch never drifts from the setting.
RowLayout {
    id: row
    property string label
    property string line
    property bool on
    property alias control: toggle
    signal flipped

    spacing: 12

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: row.label
            font.pixelSize: 15
            color: Theme.kText
            wrapMode: Text.WordWrap
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: row.line !== ""
            text: row.line
            font.pixelSize: 12
            color: Theme.kMuted
            wrapMode: Text.WordWrap
        }
    }

    Switch {
        id: toggle
        objectName: row.objectName + "Control"
        checkable: false
        checked: row.on
        focusPolicy: Qt.TabFocus
        Accessible.name: row.label
        onClicked: row.flipped()
        FocusRing {
            anchors.fill: parent
            z: -1
            radius: height / 2
            color: "transparent"
            focused: toggle.visualFocus
        }
    }
}
