import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// The entry sheet's top row: the term, then listen, favourite, copy and share.
RowLayout {
    id: header
    // The sheet hands its own; a view on its own shows an empty card.
    property EntryViewController controller: EntryViewController {}

    component HeaderButton: ToolButton {
        property string tip
        focusPolicy: Qt.TabFocus
        Accessible.name: tip
        ToolTip.visible: hovered || visualFocus
        ToolTip.delay: 600
        ToolTip.text: tip
        FocusOutline {}
    }

    spacing: 0
    Text {
        textFormat: Text.PlainText
        objectName: "entryTerm"
        Layout.fillWidth: true
        text: header.controller.term
        font.pixelSize: 26
        font.bold: true
        color: Theme.kText
        wrapMode: Text.WordWrap
    }
    HeaderButton {
        objectName: "entryListen"
        visible: header.controller.hasAudio
        tip: "Listen (hold for slow)"
        contentItem: Icon { glyph: Icons.volumeUp; size: 22; tint: Theme.kAccent }
        Accessible.description: "Shift+Enter plays it slowly"
        onClicked: header.controller.playAudio(false)
        onPressAndHold: header.controller.playAudio(true)
        Keys.onPressed: event => {
            if (KeyGestures.isSlowPress(event)) {
                event.accepted = true
                header.controller.playAudio(true)
            }
        }
    }
    HeaderButton {
        objectName: "entryFavourite"
        tip: "Save for later"
        Accessible.checkable: true
        Accessible.checked: header.controller.favourite
        contentItem: Icon {
            glyph: header.controller.favourite ? Icons.star : Icons.starBorder
            size: 22
            tint: header.controller.favourite ? Theme.kAccent2 : Theme.kMuted
        }
        onClicked: header.controller.toggleFavourite()
    }
    HeaderButton {
        objectName: "entryCopy"
        tip: "Copy"
        contentItem: Icon { glyph: Icons.copy; size: 20 }
        onClicked: header.controller.copy()
    }
    HeaderButton {
        objectName: "entryShare"
        tip: "Share"
        contentItem: Icon { glyph: Icons.share; size: 20 }
        onClicked: header.controller.share()
    }
}
