import QtQuick
import Tovira

// A bordered, rounded box around its content. Without a fill it takes the panel colour of the
// current palette; pages pass Theme.kPanel2 for a recessed panel.
Rectangle {
    id: panel
    default property alias content: inner.data
    property real padding: 16
    property var fill

    implicitWidth: inner.childrenRect.width + 2 * padding
    implicitHeight: inner.childrenRect.height + 2 * padding
    color: fill !== undefined ? fill : Theme.kPanel
    radius: 14
    border.width: 1
    border.color: Theme.kBorder

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: panel.padding
    }
}
