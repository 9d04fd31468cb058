import QtQuick
import Tovira

// One glyph of the icon font. The font has filled glyphs only; an outlined icon is the glyph's
// outline drawn over a transparent fill.
Text {
    id: icon
    property string glyph
    property real size: 24
    property bool outlined: false
    property color tint: Theme.kMuted

    text: glyph
    font.family: Icons.fontFamily
    font.pixelSize: size
    color: outlined ? "transparent" : tint
    style: outlined ? Text.Outline : Text.Normal
    styleColor: tint
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
