import QtQuick
import QtQuick.Layouts
import Tovira

// One unit of the course: its name, learned of total, and two bars laid over each other (cards
// started below, cards learned above). A closed unit is muted and shows a lock.
Panel {
    id: bar
    property string unit
    property bool open: true
    property string counts
    property real started
    property real learned
    readonly property color tone: open ? Theme.kAccent : Theme.kMuted

    implicitHeight: column.implicitHeight + 2 * padding
    padding: 14
    Accessible.role: Accessible.StaticText
    Accessible.name: unit + ", " + counts + (open ? "" : ", locked")

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 8
        RowLayout {
            spacing: 6
            Icon {
                objectName: "unitLock"
                visible: !bar.open
                glyph: Icons.lock
                size: 14
                tint: Theme.kMuted
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: bar.unit
                font.pixelSize: 15
                font.weight: 600
                color: bar.open ? Theme.kText : Theme.kMuted
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                text: bar.counts
                font.pixelSize: 13
                color: Theme.kMuted
            }
        }
        Rectangle {
            id: track
            Layout.fillWidth: true
            implicitHeight: 8
            radius: 4
            color: Theme.kPanel2
            Rectangle {
                width: track.width * bar.started
                height: parent.height
                radius: 4
                color: bar.tone
                opacity: 0.3
            }
            Rectangle {
                width: track.width * bar.learned
                height: parent.height
                radius: 4
                color: bar.tone
            }
        }
    }
}
