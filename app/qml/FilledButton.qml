import QtQuick
import QtQuick.Controls
import Tovira

// The app's primary action: accent fill, background-coloured label.
Button {
    id: button
    property real radius: 12

    font.capitalization: Font.MixedCase
    font.weight: 600
    focusPolicy: Qt.StrongFocus

    contentItem: Text {
        text: button.text
        font: button.font
        color: Theme.kBg
        opacity: button.enabled ? 1 : 0.6
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitHeight: 48
        radius: button.radius
        color: button.down ? Qt.darker(Theme.kAccent, 1.15) : Theme.kAccent
        opacity: button.enabled ? 1 : 0.6
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.kText
    }
}
