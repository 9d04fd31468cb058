import QtQuick
import QtQuick.Controls
import Tovira

// A flat text button in a dialog or a sheet: its label as written (not in capitals), a tint
// while pressed, and the app's focus ring in place of the style's ripple (which, drawn by the
// software scene graph of machines without OpenGL, lands at the window's top-left corner).
Button {
    id: button
    flat: true
    font.capitalization: Font.MixedCase
    Accessible.name: text
    background: FocusRing {
        implicitWidth: 64
        implicitHeight: 36
        radius: 8
        color: button.down ? Theme.kPanel2 : "transparent"
        focused: button.visualFocus
    }
}
