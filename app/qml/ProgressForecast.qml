import QtQuick
import QtQuick.Layouts
import Tovira

// The reviews due on each of the next days: one column per day, bars aligned to the bottom.
RowLayout {
    id: chart
    // [{n, barHeight, letter}]
    property var columns: []

    implicitHeight: 96
    spacing: 2

    Repeater {
        model: chart.columns
        ColumnLayout {
            required property var modelData
            required property int index
            objectName: "forecastColumn" + index
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            // Its bar is narrower than its share: without this the column keeps to the bar's
            // width and the days crowd to the left of a wide chart.
            Layout.maximumWidth: Number.POSITIVE_INFINITY
            Layout.fillHeight: true
            spacing: 3
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.n + " due"

            Item { Layout.fillHeight: true }
            Text {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: modelData.n
                font.pixelSize: 9
                color: Theme.kMuted
            }
            Rectangle {
                objectName: "forecastBar"
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: true
                Layout.maximumWidth: 22
                implicitHeight: modelData.barHeight
                radius: 3
                color: Theme.kAccent
                opacity: 0.75
            }
            Text {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: modelData.letter
                font.pixelSize: 10
                color: Theme.kMuted
            }
        }
    }
}
