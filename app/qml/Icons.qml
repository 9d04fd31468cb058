pragma Singleton
import QtQuick

// Code points of the icon font's glyphs used by the app.
QtObject {
    readonly property string fontFamily: "Material Icons"
    readonly property string forum: "\ue0bf"
    readonly property string style: "\ue41d"
    readonly property string translate: "\ue8e2"
    readonly property string menuBook: "\uea19"
    readonly property string swapHorizontal: "\ue8d4"
    readonly property string insights: "\uf092"
    readonly property string settings: "\ue8b8"
    readonly property string menu: "\ue5d2"
    readonly property string chatBubble: "\ue0cb"
    readonly property string globe: "\ue80b"
    readonly property string privacy: "\uf0dc"
    readonly property string article: "\uef42"
    readonly property string lightBulb: "\ue90f"
    readonly property string brightness: "\ue3ab"
    readonly property string share: "\ue80d"
    readonly property string atSign: "\ue0e6"
    readonly property string workspaces: "\uea0f"
    readonly property string arrowBack: "\ue5c4"
    readonly property string check: "\ue5ca"
    readonly property string close: "\ue5cd"
    readonly property string cloudOff: "\ue2c1"
    readonly property string volumeUp: "\ue050"
    readonly property string book: "\ue865"
    readonly property string refresh: "\ue5d5"
}
