import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// "In the dictionary" and "From real texts": hits and example sentences for a short input.
ColumnLayout {
    id: view
    property TranslatePageController controller
    readonly property var hits: controller ? controller.hits : []
    readonly property var examples: controller ? controller.examples : []
    readonly property bool hasResult: controller ? controller.hasResult : false

    spacing: 12

    ColumnLayout {
        objectName: "dictionaryHits"
        Layout.fillWidth: true
        visible: view.hits.length > 0
        spacing: 0
        SectionLabel { caption: L10n.t("In the dictionary", L10n.ui) }
        Panel {
            Layout.fillWidth: true
            implicitHeight: hitColumn.implicitHeight + 2 * padding
            ColumnLayout {
                id: hitColumn
                width: parent.width
                spacing: 4
                Repeater {
                    model: view.hits
                    RowLayout {
                        required property var modelData
                        required property int index
                        objectName: "hit" + index
                        Layout.fillWidth: true
                        spacing: 8
                        Text {
                            textFormat: Text.PlainText
                            objectName: "hitTerm"
                            text: modelData.term
                            font.bold: true
                            color: Theme.kText
                        }
                        Text {
                            textFormat: Text.PlainText
                            visible: modelData.gender !== ""
                            text: modelData.gender
                            font.pixelSize: 12
                            color: Theme.kMuted
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: modelData.line
                            color: Theme.kMuted
                            elide: Text.ElideRight
                        }
                        TranslateIconButton {
                            glyph: Icons.volumeUp
                            tint: Theme.kAccent
                            tip: "Listen"
                            name: "Listen to " + modelData.term
                            onClicked: view.controller.speakHit(index)
                        }
                    }
                }
            }
        }
    }

    ColumnLayout {
        objectName: "realExamples"
        Layout.fillWidth: true
        visible: view.examples.length > 0 && (view.hasResult || view.hits.length > 0)
        spacing: 0
        SectionLabel { caption: L10n.t("From real texts", L10n.ui) }
        Panel {
            Layout.fillWidth: true
            implicitHeight: exampleColumn.implicitHeight + 2 * padding
            ColumnLayout {
                id: exampleColumn
                width: parent.width
                spacing: 10
                Repeater {
                    model: view.examples
                    RowLayout {
                        required property var modelData
                        required property int index
                        objectName: "example" + index
                        Layout.fillWidth: true
                        spacing: 8
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                textFormat: Text.PlainText
                                objectName: "exampleSrc"
                                Layout.fillWidth: true
                                text: modelData.src
                                color: Theme.kText
                                wrapMode: Text.WordWrap
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: modelData.dst
                                font.pixelSize: 13
                                color: Theme.kMuted
                                wrapMode: Text.WordWrap
                            }
                        }
                        TranslateIconButton {
                            glyph: Icons.volumeUp
                            tint: Theme.kAccent
                            tip: "Listen (hold for slow)"
                            Layout.alignment: Qt.AlignTop
                            Accessible.description: "Shift+Enter speaks it slowly"
                            onClicked: view.controller.speakExample(index, false)
                            onPressAndHold: view.controller.speakExample(index, true)
                            Keys.onPressed: event => {
                                if (KeyGestures.isSlowPress(event)) {
                                    event.accepted = true
                                    view.controller.speakExample(index, true)
                                }
                            }
                        }
                    }
                }
                Text {
                    text: "Tatoeba · CC-BY"
                    font.pixelSize: 11
                    color: Theme.kMuted
                }
            }
        }
    }
}
