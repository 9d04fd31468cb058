import QtQuick
import QtQuick.Controls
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

    Column {
        id: column
        width: parent.width
        spacing: 4

        Row {
            x: bubble.fromCoach ? 0 : parent.width - width
            spacing: 4

            ToolButton {
                objectName: "speakButton"
                visible: bubble.fromCoach
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.TabFocus
                Accessible.name: "Listen"
                ToolTip.visible: hovered || visualFocus
                ToolTip.delay: 600
                ToolTip.text: "Listen"
                contentItem: Icon { glyph: Icons.volumeUp; size: 18; tint: Theme.kMuted }
                onClicked: bubble.speakRequested()
                FocusOutline {}
            }

            Rectangle {
                // As wide as the text needs, up to the room beside the speaker.
                readonly property real room: bubble.width * 0.85 - (bubble.fromCoach ? 44 : 0)
                width: Math.min(Math.ceil(measure.advanceWidth) + 26, room)
                height: lineText.implicitHeight + 16
                radius: 14
                color: bubble.fromCoach ? Theme.kPanel : Qt.rgba(Theme.kAccent.r, Theme.kAccent.g, Theme.kAccent.b, 0.14)
                border.width: 1
                border.color: bubble.fromCoach ? Theme.kBorder : Theme.kAccent

                TextMetrics { id: measure; font: lineText.font; text: bubble.text }
                Text {
                    id: lineText
                    textFormat: Text.PlainText
                    objectName: "lineText"
                    x: 12
                    y: 8
                    width: parent.width - 24
                    text: bubble.text
                    color: Theme.kText
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: (bubble.fromCoach ? "Coach: " : "You: ") + bubble.text
                }
            }
        }

        Row {
            objectName: "noteRow"
            visible: bubble.note !== ""
            x: parent.width - width
            spacing: 4
            Icon { glyph: Icons.edit; size: 14; tint: Theme.kRed; anchors.verticalCenter: parent.verticalCenter }
            Text {
                textFormat: Text.PlainText
                objectName: "noteText"
                width: Math.min(implicitWidth, bubble.width * 0.85 - 18)
                text: bubble.note
                color: Theme.kRed
                font.pixelSize: 13
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: "Correction: " + bubble.note
            }
        }
    }
}
