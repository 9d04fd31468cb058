import QtQuick
import QtQuick.Layouts
import Tovira

// One tense of the entry sheet: its key and its forms, one per line.
ColumnLayout {
    property string tenseKey
    property var forms: []
    spacing: 2

    Text {
        objectName: "tenseKey"
        text: tenseKey
        font.pixelSize: 13
        font.weight: 600
        color: Theme.kAccent
    }
    Repeater {
        model: forms
        Text { required property string modelData; text: modelData; color: Theme.kText }
    }
}
