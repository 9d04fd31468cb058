import QtQuick
import QtQuick.Controls
import Tovira

// The look every dialog of the app shares: a panel-coloured box with rounded corners, its
// title in the text colour. Header and footer stay transparent so the corners show.
Dialog {
    id: dialog
    modal: true
    // Takes the focus when it opens: Tab walks its buttons, Escape closes it.
    focus: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width - 48 : 420)

    background: Rectangle {
        color: Theme.kPanel
        radius: 14
        border.width: 1
        border.color: Theme.kBorder
    }

    header: Label {
        text: dialog.title
        visible: dialog.title !== ""
        elide: Label.ElideRight
        padding: 24
        bottomPadding: 0
        font.bold: true
        font.pixelSize: 18
        color: Theme.kText
    }
}
