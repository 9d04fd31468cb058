import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// The answer panel: the card in full once its answer shows.
Panel {
    id: panel
    property string term
    property string trans
    property string note
    property string example
    property string exampleTranslation
    property bool hasAudio
    signal listen
    fill: Theme.kPanel2
    padding: 16
    implicitHeight: column.implicitHeight + 32

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Text {
                textFormat: Text.PlainText
                objectName: "resultTerm"
                Layout.fillWidth: true
                text: panel.term
                font.pixelSize: 20
                font.bold: true
                color: Theme.kText
                wrapMode: Text.WordWrap
            }
            ToolButton {
                visible: panel.hasAudio
                Accessible.name: "Listen"
                contentItem: Icon { glyph: Icons.volumeUp; size: 20; tint: Theme.kAccent }
                onClicked: panel.listen()
                FocusOutline {}
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "resultTrans"
            Layout.fillWidth: true
            text: panel.trans
            font.pixelSize: 16
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(fontInfo.pixelSize * 1.35)
            color: Theme.kAccent
            wrapMode: Text.WordWrap
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.topMargin: 8
            visible: panel.note !== ""
            text: panel.note
            font.pixelSize: 13
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(fontInfo.pixelSize * 1.4)
            color: Theme.kMuted
            wrapMode: Text.WordWrap
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.topMargin: 12
            visible: panel.example !== ""
            text: panel.example
            font.italic: true
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(fontInfo.pixelSize * 1.4)
            color: Theme.kText
            wrapMode: Text.WordWrap
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: panel.example !== "" && panel.exampleTranslation !== ""
            text: panel.exampleTranslation
            font.pixelSize: 13
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(fontInfo.pixelSize * 1.4)
            color: Theme.kMuted
            wrapMode: Text.WordWrap
        }
    }
}
