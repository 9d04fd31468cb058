import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tovira

// The card's picture with its two buttons: take a new one with the camera, or drop it.
ColumnLayout {
    id: picture
    // The sheet hands its own; a view on its own shows an empty card.
    property EntryViewController controller: EntryViewController {}
    spacing: 6

    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: 180
        Image {
            objectName: "entryPicture"
            anchors.fill: parent
            source: picture.controller.picture
            fillMode: Image.PreserveAspectCrop
            cache: false
            asynchronous: true
            clip: true
            Accessible.role: Accessible.Graphic
            Accessible.name: "Picture of " + picture.controller.term
        }
        // The rounded corners: the sheet's colour drawn over the picture's square ones.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -4
            radius: 18
            color: "transparent"
            border.width: 5
            border.color: Theme.kBg
        }
    }
    RowLayout {
        spacing: 8
        FlatTextButton {
            objectName: "replacePicture"
            focusPolicy: Qt.TabFocus
            text: "Replace"
            Accessible.name: text
            Material.foreground: Theme.kMuted
            leftPadding: 8
            contentItem: Row {
                spacing: 6
                Icon { glyph: Icons.refresh; size: 18; tint: Theme.kMuted; anchors.verticalCenter: parent.verticalCenter }
                Text { text: "Replace"; color: Theme.kMuted; anchors.verticalCenter: parent.verticalCenter }
            }
            onClicked: picture.controller.attachPicture(true)
        }
        FlatTextButton {
            objectName: "removePicture"
            focusPolicy: Qt.TabFocus
            text: "Remove"
            Accessible.name: text
            leftPadding: 8
            contentItem: Row {
                spacing: 6
                Icon { glyph: Icons.deleteBin; size: 18; tint: Theme.kRed; anchors.verticalCenter: parent.verticalCenter }
                Text { text: "Remove"; color: Theme.kRed; anchors.verticalCenter: parent.verticalCenter }
            }
            onClicked: picture.controller.removePicture()
        }
    }
}
