import QtQuick
import Tovira

// What the marks of the body mean, with how many words carry each.
Flow {
    id: legend
    objectName: "readLegend"
    property ReadPageController controller: null
    spacing: 16

    Repeater {
        model: legend.controller === null ? [] : [
            { key: "new", label: "new", count: legend.controller.newCount, colour: Theme.kRed },
            { key: "inDeck", label: "in your deck", count: legend.controller.inDeckCount, colour: Theme.kAccent2 },
            { key: "known", label: "learned", count: legend.controller.knownCount, colour: Theme.kBorder }
        ]
        Row {
            required property var modelData
            objectName: "legend_" + modelData.key
            spacing: 6
            Accessible.role: Accessible.StaticText
            Accessible.name: legendText.text
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 3
                radius: 1.5
                color: modelData.colour
            }
            Text {
                id: legendText
                textFormat: Text.PlainText
                objectName: "legendText"
                text: modelData.label + " " + modelData.count
                color: Theme.kMuted
                font.pixelSize: 13
            }
        }
    }
}
