import QtQuick
import QtQuick.Layouts
import Tovira

// One large number of the progress page over its label.
Panel {
    property string value
    property string label

    implicitHeight: column.implicitHeight + 2 * padding
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 2
        Text {
            textFormat: Text.PlainText
            objectName: "tileValue"
            text: value
            font.pixelSize: 24
            font.bold: true
            color: Theme.kAccent
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: label
            font.pixelSize: 12
            color: Theme.kMuted
            elide: Text.ElideRight
        }
    }
}
