import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// The sheet of the camera button: photograph a sign or pick a picture; either row closes it.
Popup {
    id: sheet
    objectName: "translatePhotoSheet"
    signal chosen(bool camera)

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 12
    width: parent ? Math.min(parent.width, 560) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    onOpened: cameraRow.forceActiveFocus()

    background: Rectangle {
        color: Theme.kBg
        radius: 20
        border.width: 1
        border.color: Theme.kBorder
    }

    component SheetRow: ItemDelegate {
        id: row
        property string glyph
        Layout.fillWidth: true
        focusPolicy: Qt.StrongFocus
        padding: 14
        Accessible.name: text
        background: FocusRing {
            radius: 12
            color: row.down ? Theme.kPanel2 : "transparent"
            focused: row.activeFocus
        }
        contentItem: RowLayout {
            spacing: 14
            Icon { glyph: row.glyph; size: 22; tint: Theme.kAccent }
            Text { textFormat: Text.PlainText; Layout.fillWidth: true; text: row.text; font.pixelSize: 15; color: Theme.kText }
        }
    }

    contentItem: ColumnLayout {
        spacing: 4
        SheetRow {
            id: cameraRow
            objectName: "photoFromCamera"
            glyph: Icons.photoCamera
            text: L10n.t("Photograph a sign or a menu", L10n.ui)
            KeyNavigation.down: libraryRow
            onClicked: { sheet.close(); sheet.chosen(true) }
        }
        SheetRow {
            id: libraryRow
            objectName: "photoFromLibrary"
            glyph: Icons.image
            text: L10n.t("Pick a picture from the gallery", L10n.ui)
            KeyNavigation.up: cameraRow
            onClicked: { sheet.close(); sheet.chosen(false) }
        }
    }
}
