import QtQuick
import QtQuick.Controls
import Tovira

// Keeps the keyboard focus in a list whose rows are made anew when its model changes (a row
// moves to the top, a line is added). When the focused row is taken away, the focus goes to the
// new row with the same `focusKey`, else to the row now at the same `index`: at once if it fell
// back to the list's surroundings, or once a popup opened meanwhile (a dialog, a sheet) closes.
// Set `rows` to the rows' parent (a Repeater's), or `list` to a ListView.
Connections {
    property Item rows: list ? list.contentItem : null
    property ListView list: null

    // The row whose control has the focus, and what finds its successor.
    property Item held: null
    property string heldKey
    property int heldIndex: -1
    property int heldReason: Qt.OtherFocusReason

    target: rows ? rows.Window.window : null

    function rowOf(item) {
        for (let it = item; it; it = it.parent) {
            if (it.parent === rows)
                return it.focusKey !== undefined ? it : null
        }
        return null
    }

    // A row the list still shows: a ListView lets the rows it dropped live on a little.
    function shown(row) {
        return row !== null && row.parent === rows && row.visible
                && (list === null || list.itemAtIndex(row.index) === row)
    }

    function onActiveFocusItemChanged() {
        const focused = target.activeFocusItem
        if (held !== null || heldIndex >= 0)
            Qt.callLater(giveBack, held, heldKey, heldIndex, heldReason)
        const row = focused && focused.activeFocusOnTab ? rowOf(focused) : null
        held = row
        heldKey = row ? row.focusKey : ""
        heldIndex = row && row.index !== undefined ? row.index : -1
        heldReason = row && focused.visualFocus ? Qt.TabFocusReason : Qt.OtherFocusReason
    }

    // The focus left a row's control. If the row is gone and the focus fell back to the list
    // (or its surroundings, or a row the view chose) or went to a popup, the row made in its
    // place takes it.
    function giveBack(row, key, index, reason) {
        if (list)
            list.forceLayout()
        if (shown(row))
            return
        const focused = target ? target.activeFocusItem : null
        const fellBack = focused === null || KeyGestures.inside(rows, focused) || KeyGestures.inside(focused, rows)
        if (!fellBack && !KeyGestures.inside(focused, rows.Overlay.overlay))
            return
        let byIndex = null
        let last = null
        for (let i = 0; i < rows.children.length; ++i) {
            const candidate = rows.children[i]
            if (candidate.focusKey === undefined || !shown(candidate))
                continue
            if (candidate.focusKey === key)
                return take(candidate, fellBack, reason)
            if (candidate.index === index)
                byIndex = candidate
            if (last === null || candidate.index > last.index)
                last = candidate
        }
        if (byIndex || last)
            take(byIndex || last, fellBack, reason)
    }

    function take(row, now, reason) {
        const control = row.activeFocusOnTab ? row : row.nextItemInFocusChain(true)
        if (!control || !KeyGestures.inside(control, row))
            return
        if (now)
            control.forceActiveFocus(reason)
        else
            control.focus = true
    }
}
