import QtQuick
import QtQuick.Controls
import Tovira

// A speaker beside a Portuguese word: a tap asks for it spoken, a long press for it spoken slowly.
ToolButton {
    id: speaker
    property string phrase
    property real glyphSize: 18
    signal speak(bool slow)

    focusPolicy: Qt.TabFocus
    padding: 4
    Accessible.name: "Listen to " + phrase
    ToolTip.visible: hovered || visualFocus
    ToolTip.delay: 600
    ToolTip.text: "Listen (hold for slow)"
    contentItem: Icon { glyph: Icons.volumeUp; size: speaker.glyphSize; tint: Theme.kMuted }
    Accessible.description: "Shift+Enter speaks it slowly"
    onClicked: speaker.speak(false)
    onPressAndHold: speaker.speak(true)
    Keys.onPressed: event => {
        if (KeyGestures.isSlowPress(event)) {
            event.accepted = true
            speaker.speak(true)
        }
    }
    FocusOutline {}
}
