import QtQuick
import Tovira

// Keyboard scrolling for a scrolled view: Page Down and Page Up move by most of its height, and
// the control Tab reaches is scrolled into view. The keys work only while the view is shown:
// pages stay alive behind the one shown, and two live shortcuts on one key would both go dead.
Item {
    id: keys
    property Flickable flickable
    readonly property bool shown: keys.visible && !!keys.flickable && keys.flickable.visible

    Shortcut {
        sequences: [StandardKey.MoveToNextPage]
        enabled: keys.shown
        onActivated: keys.scrollBy(keys.flickable.height * 0.9)
    }
    Shortcut {
        sequences: [StandardKey.MoveToPreviousPage]
        enabled: keys.shown
        onActivated: keys.scrollBy(-keys.flickable.height * 0.9)
    }
    Connections {
        target: keys.Window.window
        function onActiveFocusItemChanged() { KeyGestures.reveal(keys.flickable, keys.Window.activeFocusItem) }
    }

    function scrollBy(distance) {
        const view = flickable
        if (!view)
            return
        const last = view.originY + Math.max(0, view.contentHeight - view.height)
        view.contentY = Math.max(view.originY, Math.min(last, view.contentY + distance))
    }
}
