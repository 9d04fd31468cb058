import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// One line of the verb list: a note above a part of the list, or a verb (with its meaning, or
// the readings of a typed form) that opens the verb.
Item {
    id: row
    property int rowIndex: 0
    property var entry: ({ kind: "note", text: "" })
    property bool chosen: false
    readonly property bool isVerb: entry.kind === "verb"
    signal activated

    objectName: "verbRow" + rowIndex
    implicitHeight: isVerb ? button.implicitHeight + 1 : noteLabel.implicitHeight

    Label {
        id: noteLabel
        textFormat: Text.PlainText
        visible: !row.isVerb
        width: row.width
        topPadding: 10
        bottomPadding: 6
        text: row.isVerb ? "" : row.entry.text
        color: Theme.kMuted
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }

    AbstractButton {
        id: button
        objectName: "verbButton"
        visible: row.isVerb
        width: row.width
        focusPolicy: Qt.NoFocus
        padding: 10
        Accessible.role: Accessible.Button
        Accessible.name: row.isVerb ? row.entry.title + ", " + row.entry.detail : ""
        onClicked: row.activated()

        contentItem: ColumnLayout {
            spacing: 2
            Label {
                textFormat: Text.PlainText
                objectName: "verbTitle"
                Layout.fillWidth: true
                text: row.isVerb ? row.entry.title : ""
                color: Theme.kText
                font.pixelSize: 16
                font.weight: 600
                elide: Text.ElideRight
            }
            Label {
                textFormat: Text.PlainText
                objectName: "verbDetail"
                Layout.fillWidth: true
                text: row.isVerb ? row.entry.detail : ""
                color: Theme.kMuted
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
        }
        background: FocusRing {
            radius: 8
            color: button.hovered || row.chosen ? Theme.kPanel2 : "transparent"
            focused: row.chosen
        }
    }

    Rectangle {
        visible: row.isVerb
        anchors.bottom: row.bottom
        width: row.width
        height: 1
        color: Theme.kBorder
    }
}
