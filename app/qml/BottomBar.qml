import QtQuick
import Tovira

// The bottom navigation bar: one item per page, the current one in the accent colour.
Rectangle {
    id: bar
    property int currentIndex
    signal selected(int index)

    implicitHeight: 64
    color: Theme.kPanel
    // Antialiased like the rounded boxes, so that both are drawn by one shader: where the
    // graphics are done in software, each shader the first frame needs is compiled before it.
    antialiasing: true

    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 1
        color: Theme.kBorder
        antialiasing: true
    }

    Row {
        anchors.fill: parent
        anchors.topMargin: 1

        Repeater {
            model: [
                { label: "AI Coach", glyph: Icons.forum },
                { label: "Cards", glyph: Icons.style },
                { label: "Translate", glyph: Icons.translate },
                { label: "Dictionary", glyph: Icons.menuBook },
                { label: "Verbs", glyph: Icons.swapHorizontal },
                { label: "Progress", glyph: Icons.insights },
                { label: "Settings", glyph: Icons.settings }
            ]
            BarItem {
                required property var modelData
                required property int index
                objectName: "barItem" + index
                width: bar.width / 7
                height: parent.height
                label: L10n.t(modelData.label, L10n.ui)
                glyph: modelData.glyph
                selected: bar.currentIndex === index
                onClicked: bar.selected(index)
            }
        }
    }
}
