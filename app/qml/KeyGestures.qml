pragma Singleton
import QtQuick

// What the keyboard does in place of a pointer's gestures.
QtObject {
    // Shift+Space on a focused speaker (Shift+Enter arrives as it, as Enter does on any button):
    // its long press, the phrase spoken slowly.
    function isSlowPress(event) {
        return (event.modifiers & Qt.ShiftModifier) && event.key === Qt.Key_Space
    }

    // Hands on the focus of a control that is going away: the keyboard's focus, with its ring,
    // when the control held it; else only its place, taken up when the popup over it closes.
    // A control that has the focus back already (a closing popup returns it) still gets its ring.
    function passFocus(to, wasActive) {
        if (wasActive) {
            to.forceActiveFocus(Qt.TabFocusReason)
            if (to.focusReason !== undefined)
                to.focusReason = Qt.TabFocusReason
        } else {
            to.focus = true
        }
    }

    // Whether `item` is `ancestor` or lies inside it.
    function inside(item, ancestor) {
        for (let it = item; it; it = it.parent) {
            if (it === ancestor)
                return true
        }
        return false
    }

    // Scrolls `flickable` until `item`, when it lies in its content, is wholly in view: the
    // control Tab moves to is never left outside the visible part of a scrolled list.
    function reveal(flickable, item) {
        if (!flickable || !item)
            return
        if (!inside(item, flickable.contentItem))
            return
        const at = item.mapToItem(flickable.contentItem, 0, 0)
        const margin = 8
        if (at.x < flickable.contentX)
            flickable.contentX = Math.max(flickable.originX, at.x - margin)
        else if (at.x + item.width > flickable.contentX + flickable.width)
            flickable.contentX = Math.min(flickable.originX + flickable.contentWidth - flickable.width,
                                          at.x + item.width - flickable.width + margin)
        if (at.y < flickable.contentY)
            flickable.contentY = Math.max(flickable.originY, at.y - margin)
        else if (at.y + item.height > flickable.contentY + flickable.height)
            flickable.contentY = Math.min(flickable.originY + flickable.contentHeight - flickable.height,
                                          at.y + item.height - flickable.height + margin)
    }
}
