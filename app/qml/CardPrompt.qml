import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// The question panel: what is shown of the card, and how to answer.
Panel {
    id: panel
    property string instruction
    property string sign
    property bool speaker
    property string posLine
    property bool hasAudio
    property bool canListen: true
    signal listen
    padding: 20
    implicitHeight: column.implicitHeight + 2 * 28

    ColumnLayout {
        id: column
        width: parent.width
        y: 8
        spacing: 0

        FlagRule { implicitWidth: 34; Layout.alignment: Qt.AlignHCenter }
        Text {
            textFormat: Text.PlainText
            objectName: "instruction"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 14
            text: panel.instruction
            font.pixelSize: 12
            font.letterSpacing: 0.4
            color: Theme.kMuted
        }
        Text {
            textFormat: Text.PlainText
            objectName: "sign"
            Layout.fillWidth: true
            Layout.topMargin: 16
            text: panel.sign
            font.pixelSize: panel.speaker ? 40 : 30
            font.bold: true
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(fontInfo.pixelSize * 1.2)
            color: Theme.kText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        Text {
            textFormat: Text.PlainText
            objectName: "posLine"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 6
            visible: panel.posLine !== ""
            text: panel.posLine
            font.pixelSize: 13
            color: Theme.kMuted
        }
        Button {
            font.capitalization: Font.MixedCase
            objectName: "listen"
            Accessible.name: "Listen"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
            visible: panel.hasAudio
            enabled: panel.canListen
            opacity: enabled ? 1 : 0.4
            flat: true
            focusPolicy: Qt.TabFocus
            ToolTip.visible: hovered || visualFocus
            ToolTip.delay: 600
            ToolTip.text: "L"
            onClicked: panel.listen()
            contentItem: Row {
                spacing: 6
                Icon { glyph: Icons.volumeUp; size: 18; tint: Theme.kAccent; anchors.verticalCenter: parent.verticalCenter }
                Text { text: "Listen"; color: Theme.kAccent; anchors.verticalCenter: parent.verticalCenter }
            }
            background: FocusRing {
                radius: 10
                color: "transparent"
                focused: parent.visualFocus
                edge: Qt.rgba(Theme.kAccent.r, Theme.kAccent.g, Theme.kAccent.b, 0.5)
                edgeWidth: 1
            }
        }
    }
}
