import QtQuick
import Tovira
import QtQuick.Controls

// An upper-case caption above a group of controls.
Label {
    property string caption
    textFormat: Text.PlainText
    text: caption.toUpperCase()
    font.pixelSize: 11
    font.weight: 600
    font.letterSpacing: 1.2
    color: Theme.kMuted
    bottomPadding: 8
}
