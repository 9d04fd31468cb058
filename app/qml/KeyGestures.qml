pragma Singleton
import QtQuick

// What the keyboard does in place of a pointer's gestures.
QtObject {
    // Shift+Space or Shift+Enter on a focused speaker: its long press, the phrase spoken slowly.
    function isSlowPress(event) {
        return (event.modifiers & Qt.ShiftModifier)
            && (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
    }
}
