import QtQuick
import QtQuick.Controls
import Tovira

// The look every menu of the app shares: the dialogs' bordered panel. The style's own box is
// drawn only through a shadow effect, which the software renderer cannot draw: the items then
// floated over the page with nothing behind them.
Menu {
    horizontalPadding: 1
    // Clear of the window's edges, as the style's shadow no longer marks where it ends.
    margins: 8
    background: Rectangle {
        implicitWidth: 200
        color: Theme.kPanel2
        radius: 10
        border.width: 1
        border.color: Theme.kBorder
    }
}
