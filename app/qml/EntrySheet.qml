import QtQuick
import QtQuick.Controls
import Tovira

// The entry sheet: a panel that slides up over the page, 75% of the window high, resized by
// dragging its handle between 40% and 95%, or by Ctrl+Up and Ctrl+Down. Esc or a click above it
// closes it, and its view goes with it.
Popup {
    id: sheet
    objectName: "entrySheet"
    property var card
    property real fraction: 0.75
    readonly property real minFraction: 0.4
    readonly property real maxFraction: 0.95

    function resizeBy(step) {
        sheet.fraction = Math.max(sheet.minFraction, Math.min(sheet.maxFraction, sheet.fraction + step))
    }

    function show(card) {
        sheet.fraction = 0.75
        sheet.card = card
        if (view.item)
            view.item.controller.card = card
        sheet.open()
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    width: parent ? Math.min(parent.width, 760) : 0
    height: parent ? Math.round(parent.height * fraction) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0

    enter: Transition {
        NumberAnimation { property: "y"; from: sheet.parent ? sheet.parent.height : 0; duration: 180; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "y"; to: sheet.parent ? sheet.parent.height : 0; duration: 140 }
    }

    background: Rectangle {
        color: Theme.kBg
        radius: 20
        border.width: 1
        border.color: Theme.kBorder
        // Only the top corners are rounded.
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 20
            color: Theme.kBg
        }
    }

    contentItem: Item {
        Rectangle {
            objectName: "dragHandle"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            width: 36
            height: 4
            radius: 2
            color: Theme.kBorder
        }
        MouseArea {
            objectName: "dragArea"
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 24
            cursorShape: Qt.SizeVerCursor
            Accessible.name: "Resize"
            onPositionChanged: mouse => {
                const overlay = sheet.parent
                const at = mapToItem(overlay, mouse.x, mouse.y)
                sheet.resizeBy(1 - at.y / overlay.height - sheet.fraction)
            }
        }
        // The keyboard's way to resize, a tenth of the window at a time.
        Shortcut {
            sequence: "Ctrl+Up"
            enabled: sheet.opened
            onActivated: sheet.resizeBy(0.1)
        }
        Shortcut {
            sequence: "Ctrl+Down"
            enabled: sheet.opened
            onActivated: sheet.resizeBy(-0.1)
        }
        Loader {
            id: view
            anchors { fill: parent; topMargin: 24 }
            active: sheet.visible
            sourceComponent: EntryView {
                Component.onCompleted: controller.card = sheet.card
            }
        }
    }
}
