import QtQuick
import QtQuick.Controls
import Tovira

// A round icon button of the translate page. Its tooltip is fixed text: a tooltip reads markup,
// so a word from the deck goes only into the name screen readers say.
ToolButton {
    id: button
    property string glyph
    property string tip
    property string name: tip
    property color tint: Theme.kMuted
    property real size: 20

    focusPolicy: Qt.TabFocus
    Accessible.name: name
    ToolTip.visible: (hovered || visualFocus) && tip !== ""
    ToolTip.delay: 600
    ToolTip.text: tip
    contentItem: Icon { glyph: button.glyph; size: button.size; tint: button.tint; opacity: button.enabled ? 1 : 0.4 }
    background: FocusRing {
        implicitWidth: 36
        implicitHeight: 36
        radius: 18
        color: button.down ? Theme.kPanel2 : "transparent"
        focused: button.visualFocus
    }
}
