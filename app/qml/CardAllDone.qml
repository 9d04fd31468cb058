import QtQuick
import QtQuick.Layouts
import Tovira

// Shown when nothing is due.
Panel {
    objectName: "allDone"
    padding: 20
    implicitHeight: column.implicitHeight + 2 * 32

    ColumnLayout {
        id: column
        width: parent.width
        y: 12
        spacing: 0
        Text { Layout.alignment: Qt.AlignHCenter; text: "🌿"; font.pixelSize: 34 }
        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 12
            text: "Nothing due right now"
            font.pixelSize: 18
            font.weight: 600
            color: Theme.kText
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 8
            text: "Come back later, or browse the dictionary. Resting between reviews is how spacing works."
            color: Theme.kMuted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(fontInfo.pixelSize * 1.4)
        }
    }
}
