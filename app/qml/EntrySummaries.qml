import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tovira

// The encyclopaedia summaries of the card, and the way to give it a picture from the library.
ColumnLayout {
    id: summaries
    // The sheet hands its own; a view on its own shows an empty card.
    property EntryViewController controller: EntryViewController {}
    spacing: 8

    SectionLabel { caption: "Wikipedia"; bottomPadding: 0 }

    Repeater {
        model: summaries.controller.summaries
        Panel {
            required property var modelData
            Layout.fillWidth: true
            implicitHeight: summaryColumn.implicitHeight + 2 * padding
            ColumnLayout {
                id: summaryColumn
                width: parent.width
                spacing: 6
                Rectangle {
                    implicitWidth: langLabel.implicitWidth + 10
                    implicitHeight: langLabel.implicitHeight + 4
                    radius: 4
                    color: Theme.kPanel2
                    Text { id: langLabel; textFormat: Text.PlainText; anchors.centerIn: parent; text: modelData.lang; font.pixelSize: 11; color: Theme.kMuted }
                }
                Text { textFormat: Text.PlainText; Layout.fillWidth: true; text: modelData.title; font.pixelSize: 15; font.weight: 600; color: Theme.kText; wrapMode: Text.WordWrap }
                Text { textFormat: Text.PlainText; Layout.fillWidth: true; text: modelData.extract; font.pixelSize: 14; color: Theme.kMuted; wrapMode: Text.WordWrap }
                FlatTextButton {
                    focusPolicy: Qt.TabFocus
                    text: "Read the article"
                    Accessible.name: text
                    Material.foreground: Theme.kAccent
                    contentItem: Row {
                        spacing: 6
                        Icon { glyph: Icons.openInNew; size: 16; tint: Theme.kAccent; anchors.verticalCenter: parent.verticalCenter }
                        Text { text: "Read the article"; color: Theme.kAccent; anchors.verticalCenter: parent.verticalCenter }
                    }
                    onClicked: summaries.controller.openSummary(modelData.url)
                }
            }
        }
    }

    Text {
        text: "Summaries from Wikipedia, CC BY-SA."
        font.pixelSize: 11
        color: Theme.kMuted
    }

    FlatTextButton {
        objectName: "addPicture"
        visible: summaries.controller.picture.toString() === ""
        focusPolicy: Qt.TabFocus
        text: "Add a picture to remember it"
        Accessible.name: text
        contentItem: Row {
            spacing: 6
            Icon { glyph: Icons.addPhoto; size: 18; tint: Theme.kAccent; anchors.verticalCenter: parent.verticalCenter }
            Text { text: "Add a picture to remember it"; color: Theme.kAccent; anchors.verticalCenter: parent.verticalCenter }
        }
        onClicked: summaries.controller.attachPicture(false)
    }
}
