import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// The translation with its register and literal reading, the corrections of the learner's own
// Portuguese, the Portugal-versus-Brazil list, the note and "Learn this word".
ColumnLayout {
    id: view
    property TranslatePageController controller
    readonly property var result: controller ? controller.result : ({})
    readonly property bool added: controller ? controller.added : false

    spacing: 12

    Panel {
        Layout.fillWidth: true
        implicitHeight: resultColumn.implicitHeight + 2 * padding
        ColumnLayout {
            id: resultColumn
            width: parent.width
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                TextEdit {
                    objectName: "resultText"
                    Layout.fillWidth: true
                    text: view.result.translation || ""
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: 22
                    font.weight: 600
                    color: Theme.kText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                TranslateIconButton {
                    objectName: "speakResult"
                    visible: (view.result.speech || "") !== ""
                    glyph: Icons.volumeUp
                    tint: Theme.kAccent
                    tip: "Listen"
                    Layout.alignment: Qt.AlignTop
                    onClicked: view.controller.speakResult()
                }
                TranslateIconButton {
                    objectName: "copyResult"
                    glyph: Icons.copy
                    tip: "Copy"
                    Layout.alignment: Qt.AlignTop
                    onClicked: view.controller.copyResult()
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "resultMeta"
                Layout.fillWidth: true
                visible: text !== ""
                text: view.result.meta || ""
                font.pixelSize: 13
                color: Theme.kMuted
                wrapMode: Text.WordWrap
            }
        }
    }

    ColumnLayout {
        objectName: "corrections"
        Layout.fillWidth: true
        visible: (view.result.corrections || []).length > 0
        spacing: 0
        SectionLabel { caption: "Corrections" }
        Panel {
            Layout.fillWidth: true
            fill: Theme.kPanel2
            implicitHeight: correctionColumn.implicitHeight + 2 * padding
            ColumnLayout {
                id: correctionColumn
                width: parent.width
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    objectName: "correctedSource"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: view.result.correctedSource || ""
                    font.pixelSize: 15
                    color: Theme.kText
                    wrapMode: Text.WordWrap
                }
                Repeater {
                    model: view.result.corrections || []
                    ColumnLayout {
                        required property var modelData
                        required property int index
                        objectName: "correction" + index
                        Layout.fillWidth: true
                        spacing: 2
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.wrong + " → " + modelData.right
                                         + (modelData.why !== "" ? ", " + modelData.why : "")
                        Text {
                            objectName: "correctionLine"
                            Layout.fillWidth: true
                            textFormat: Text.StyledText
                            wrapMode: Text.WordWrap
                            font.pixelSize: 15
                            color: Theme.kText
                            text: "<s><font color=\"" + Theme.kRed + "\">" + escaped(modelData.wrong) + "</font></s>"
                                  + "&nbsp;&nbsp;→&nbsp;&nbsp;<b><font color=\"" + Theme.kAccent + "\">"
                                  + escaped(modelData.right) + "</font></b>"
                            function escaped(s) {
                                return s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            visible: modelData.why !== ""
                            text: modelData.why
                            font.pixelSize: 12
                            color: Theme.kMuted
                            wrapMode: Text.WordWrap
                        }
                    }
                }
            }
        }
    }

    ColumnLayout {
        objectName: "brDiff"
        Layout.fillWidth: true
        visible: (view.result.brDiff || []).length > 0
        spacing: 0
        SectionLabel { caption: "Portugal vs Brazil" }
        Panel {
            Layout.fillWidth: true
            implicitHeight: diffColumn.implicitHeight + 2 * padding
            ColumnLayout {
                id: diffColumn
                width: parent.width
                spacing: 6
                Repeater {
                    model: view.result.brDiff || []
                    RowLayout {
                        required property var modelData
                        required property int index
                        objectName: "brDiffRow" + index
                        Layout.fillWidth: true
                        spacing: 8
                        Accessible.role: Accessible.StaticText
                        Accessible.name: "Portugal " + modelData.pt + ", Brazil " + modelData.br + ", " + modelData.gloss
                        Text {
                            textFormat: Text.PlainText
                            objectName: "brDiffPt"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            text: modelData.pt
                            font.bold: true
                            color: Theme.kAccent
                            wrapMode: Text.WordWrap
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            text: modelData.br
                            color: Theme.kMuted
                            wrapMode: Text.WordWrap
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            text: modelData.gloss
                            font.pixelSize: 12
                            color: Theme.kMuted
                            wrapMode: Text.WordWrap
                        }
                    }
                }
            }
        }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "resultNote"
        Layout.fillWidth: true
        visible: text !== ""
        text: view.result.note || ""
        font.pixelSize: 13
        color: Theme.kMuted
        wrapMode: Text.WordWrap
    }

    Button {
        id: learn
        objectName: "learnButton"
        Layout.fillWidth: true
        flat: true
        focusPolicy: Qt.TabFocus
        enabled: !view.added
        font.capitalization: Font.MixedCase
        text: view.added ? "Learning this" : "Learn this word"
        Accessible.name: text
        onClicked: view.controller.addToDeck()
        contentItem: Row {
            spacing: 8
            Item { width: Math.max(0, (learn.availableWidth - learnIcon.width - learnLabel.implicitWidth - 8) / 2); height: 1 }
            Icon {
                id: learnIcon
                glyph: view.added ? Icons.check : Icons.add
                size: 20
                tint: view.added ? Theme.kMuted : Theme.kAccent
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: learnLabel
                textFormat: Text.PlainText
                text: learn.text
                font.pixelSize: 15
                font.weight: 600
                color: view.added ? Theme.kMuted : Theme.kAccent
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        background: FocusRing {
            implicitHeight: 48
            radius: 12
            color: learn.down ? Theme.kPanel2 : "transparent"
            focused: learn.visualFocus
            edge: view.added ? Theme.kBorder : Theme.kAccent
            edgeWidth: 1
        }
    }
}
