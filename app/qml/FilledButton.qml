import QtQuick
import QtQuick.Controls
import Tovira

// The app's primary action: accent fill, background-coloured label. Its visible box is its
// whole height (no inset), so a height given to it is the height one sees.
Button {
    id: button
    property real radius: 12

    font.capitalization: Font.MixedCase
    font.weight: 600
    // Reached by Tab; a mouse click leaves the page keys to the page.
    focusPolicy: Qt.TabFocus
    topInset: 0
    bottomInset: 0
    implicitHeight: Math.max(48, implicitContentHeight + topPadding + bottomPadding)

    contentItem: Text {
        text: button.text
        font: button.font
        color: Theme.kBg
        opacity: button.enabled ? 1 : 0.6
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: FocusRing {
        radius: button.radius
        color: button.down ? Qt.darker(Theme.kAccent, 1.15) : Theme.kAccent
        opacity: button.enabled ? 1 : 0.6
        focused: button.visualFocus
    }
}
