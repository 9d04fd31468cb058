import QtQuick
import Tovira

// One glyph of the icon font, filled or outlined.
Text {
    id: icon
    property string glyph
    property real size: 24
    property bool outlined: false
    property color tint: Theme.kMuted

    textFormat: Text.PlainText
    text: glyph
    font.family: outlined ? Icons.outlinedFontFamily : Icons.fontFamily
    font.pixelSize: size
    color: tint
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
