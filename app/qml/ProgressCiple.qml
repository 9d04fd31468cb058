import QtQuick
import QtQuick.Layouts
import Tovira

// Readiness for the exam: the overall figure, the A2 words, and one bar per side; a side not
// measured yet shows a dash and an empty bar.
ColumnLayout {
    property string overall
    property string words
    // [{label, fraction (-1 when not measured), text}]
    property var rows: []

    spacing: 10

    RowLayout {
        spacing: 12
        Text {
            textFormat: Text.PlainText
            objectName: "cipleOverall"
            text: overall
            font.pixelSize: 30
            font.bold: true
            color: Theme.kAccent
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: words
            color: Theme.kText
            wrapMode: Text.WordWrap
        }
    }

    Repeater {
        model: rows
        RowLayout {
            required property var modelData
            Layout.fillWidth: true
            spacing: 10
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.label + ": " + modelData.text
            Text {
                textFormat: Text.PlainText
                Layout.preferredWidth: 92
                text: modelData.label
                color: Theme.kMuted
            }
            Rectangle {
                id: track
                Layout.fillWidth: true
                implicitHeight: 8
                radius: 4
                color: modelData.fraction < 0 ? Theme.kBorder : Theme.kPanel2
                Rectangle {
                    width: track.width * Math.max(0, modelData.fraction)
                    height: parent.height
                    radius: 4
                    color: Theme.kAccent
                    opacity: 0.8
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.minimumWidth: 36
                horizontalAlignment: Text.AlignRight
                text: modelData.text
                color: modelData.fraction < 0 ? Theme.kMuted : Theme.kText
            }
        }
    }

    Text {
        Layout.fillWidth: true
        text: "A proxy, not a prediction. A dash means that side has not been measured yet — which is not the same as zero."
        font.pixelSize: 12
        color: Theme.kMuted
        wrapMode: Text.WordWrap
    }
}
