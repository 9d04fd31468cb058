import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// One card of the dictionary list: term, its article mark, the meaning and a speaker.
ItemDelegate {
    id: row
    property string term
    property string gloss
    property bool hasEntry
    property bool hasAudio
    property bool current
    signal listen

    focusPolicy: Qt.NoFocus
    padding: 12
    Accessible.name: term + " — " + gloss

    background: FocusRing {
        radius: 12
        color: row.down ? Theme.kPanel2 : Theme.kPanel
        focused: row.current
        edge: Theme.kBorder
        edgeWidth: 1
    }

    contentItem: RowLayout {
        spacing: 8
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            // The term, cut short only when it and its article mark do not fit; the mark follows it.
            Item {
                Layout.fillWidth: true
                implicitHeight: termText.implicitHeight
                Text {
                    id: termText
                    textFormat: Text.PlainText
                    objectName: "rowTerm"
                    width: Math.min(implicitWidth, parent.width - (mark.visible ? mark.width + 6 : 0))
                    text: row.term
                    font.bold: true
                    font.pixelSize: 16
                    color: Theme.kText
                    elide: Text.ElideRight
                }
                Icon {
                    id: mark
                    x: termText.width + 6
                    anchors.verticalCenter: termText.verticalCenter
                    visible: row.hasEntry
                    glyph: Icons.book
                    size: 14
                    tint: Theme.kAccent2
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: row.gloss
                font.pixelSize: 13
                color: Theme.kMuted
                elide: Text.ElideRight
            }
        }
        ToolButton {
            visible: row.hasAudio
            focusPolicy: Qt.TabFocus
            Accessible.name: "Listen"
            ToolTip.visible: hovered || visualFocus
            ToolTip.delay: 600
            ToolTip.text: "Listen"
            contentItem: Icon { glyph: Icons.volumeUp; size: 20; tint: Theme.kAccent }
            onClicked: row.listen()
            FocusOutline {}
        }
    }
}
