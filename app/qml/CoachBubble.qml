import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// One line of the conversation: the coach's at the left with a speaker, the learner's at the
// right in the accent tint, with its correction under it.
Item {
    id: bubble
    property bool fromCoach
    property string text
    property string note
    signal speakRequested()

    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 4

        RowLayout {
            Layout.alignment: bubble.fromCoach ? Qt.AlignLeft : Qt.AlignRight
            Layout.maximumWidth: bubble.width * 0.85
            spacing: 4

            ToolButton {
                objectName: "speakButton"
                visible: bubble.fromCoach
                focusPolicy: Qt.TabFocus
                Accessible.name: "Listen"
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: "Listen"
                contentItem: Icon { glyph: Icons.volumeUp; size: 18; tint: Theme.kMuted }
                onClicked: bubble.speakRequested()
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredWidth: lineText.implicitWidth + 24
                implicitHeight: lineText.implicitHeight + 16
                radius: 14
                color: bubble.fromCoach ? Theme.kPanel : Qt.rgba(Theme.kAccent.r, Theme.kAccent.g, Theme.kAccent.b, 0.14)
                border.width: 1
                border.color: bubble.fromCoach ? Theme.kBorder : Theme.kAccent

                Text {
                    id: lineText
                    objectName: "lineText"
                    anchors.fill: parent
                    anchors.margins: 8
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    text: bubble.text
                    color: Theme.kText
                    wrapMode: Text.WordWrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: (bubble.fromCoach ? "Coach: " : "You: ") + bubble.text
                }
            }
        }

        RowLayout {
            objectName: "noteRow"
            visible: bubble.note !== ""
            Layout.alignment: Qt.AlignRight
            Layout.maximumWidth: bubble.width * 0.85
            spacing: 4
            Icon { glyph: Icons.edit; size: 14; tint: Theme.kRed }
            Text {
                objectName: "noteText"
                Layout.fillWidth: true
                text: bubble.note
                color: Theme.kRed
                font.pixelSize: 13
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.StaticText
                Accessible.name: "Correction: " + bubble.note
            }
        }
    }
}
