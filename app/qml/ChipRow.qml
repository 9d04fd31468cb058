import QtQuick
import QtQuick.Controls
import Tovira

// A row of chips that scrolls sideways. Every chip is made (a row holds a few dozen at most), so
// Tab reaches the last one, and the chip that takes the focus scrolls into view.
ListView {
    id: row
    orientation: ListView.Horizontal
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    cacheBuffer: 100000

    Connections {
        target: row.Window.window
        function onActiveFocusItemChanged() { KeyGestures.reveal(row, row.Window.activeFocusItem) }
    }
}
