import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tovira

// The content of the entry sheet: the card, its picture, the article and the summaries.
Item {
    id: view
    objectName: "entryView"
    property alias controller: controller

    EntryViewController {
        id: controller
        objectName: "entryController"
    }

    // F marks the favourite, L listens, Ctrl+C copies.
    Shortcut {
        sequence: "F"
        onActivated: controller.toggleFavourite()
    }
    Shortcut {
        sequence: "L"
        enabled: controller.hasAudio
        onActivated: controller.playAudio(false)
    }
    Shortcut {
        sequences: [StandardKey.Copy]
        onActivated: controller.copy()
    }
    KeyboardScroll { flickable: flick }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 20
            width: flick.width - 40
            spacing: 10

            EntryHeader {
                Layout.fillWidth: true
                controller: controller
            }

            Flow {
                Layout.fillWidth: true
                spacing: 6
                visible: controller.chips.length > 0
                Repeater {
                    model: controller.chips
                    EntryChip {
                        required property var modelData
                        text: modelData.text
                        accent: modelData.accent
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "entryTranslation"
                Layout.fillWidth: true
                text: controller.translation
                font.pixelSize: 18
                color: Theme.kAccent
                wrapMode: Text.WordWrap
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: text !== ""
                text: controller.secondLine
                color: Theme.kMuted
                wrapMode: Text.WordWrap
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: text !== ""
                text: controller.note
                color: Theme.kMuted
                wrapMode: Text.WordWrap
            }

            Panel {
                Layout.fillWidth: true
                visible: controller.example !== ""
                fill: Theme.kPanel2
                implicitHeight: exampleColumn.implicitHeight + 2 * padding
                Column {
                    id: exampleColumn
                    width: parent.width
                    spacing: 4
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        text: controller.example
                        font.italic: true
                        color: Theme.kText
                        wrapMode: Text.WordWrap
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        visible: text !== ""
                        text: controller.exampleTranslation
                        font.pixelSize: 13
                        color: Theme.kMuted
                        wrapMode: Text.WordWrap
                    }
                }
            }

            EntryPicture {
                Layout.fillWidth: true
                visible: controller.picture.toString() !== ""
                controller: controller
            }

            EntryArticle {
                Layout.fillWidth: true
                controller: controller
            }

            EntrySummaries {
                Layout.fillWidth: true
                visible: controller.summaries.length > 0
                controller: controller
            }
        }
    }
}
