import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// One quiz option; its colours say whether it was right, wrong or neither once answered.
AbstractButton {
    id: tile
    property string label
    property string state: "idle"
    property int number

    readonly property color edge: state === "right" ? Theme.kAccent : state === "wrong" ? Theme.kRed : Theme.kBorder
    readonly property color fill: state === "right" ? Qt.rgba(Theme.kAccent.r, Theme.kAccent.g, Theme.kAccent.b, 0.12)
                                  : state === "wrong" ? Qt.rgba(Theme.kRed.r, Theme.kRed.g, Theme.kRed.b, 0.12) : Theme.kPanel
    readonly property color ink: state === "right" ? Theme.kAccent : state === "wrong" ? Theme.kRed
                                 : state === "dim" ? Theme.kMuted : Theme.kText

    Layout.fillWidth: true
    focusPolicy: Qt.TabFocus
    padding: 16
    Accessible.name: label
    ToolTip.visible: (hovered || visualFocus) && state === "idle"
    ToolTip.delay: 600
    ToolTip.text: "Key " + number

    contentItem: RowLayout {
        spacing: 10
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: tile.label
            color: tile.ink
            font.pixelSize: 16
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(fontInfo.pixelSize * 1.3)
            wrapMode: Text.WordWrap
        }
        Icon {
            visible: tile.state === "right" || tile.state === "wrong"
            glyph: tile.state === "right" ? Icons.check : Icons.close
            size: 20
            tint: tile.ink
        }
    }

    background: FocusRing {
        radius: 12
        color: tile.fill
        focused: tile.visualFocus
        edge: tile.edge
        edgeWidth: 1
    }
}
