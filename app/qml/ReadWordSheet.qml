import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// One word of the read text, sliding up from the bottom: its lemma with a speaker, its part of
// speech and gloss, and either the way to learn it or where it already stands. Esc closes it.
Popup {
    id: sheet
    objectName: "readWordSheet"
    property ReadPageController controller: null

    parent: Overlay.overlay
    Connections {
        target: sheet.controller
        function onSheetChanged() {
            if (sheet.controller.sheetOpen)
                sheet.open()
            else
                sheet.close()
        }
    }
    onClosed: if (controller) controller.closeSheet()
    onOpened: (learn.visible ? learn : speaker).forceActiveFocus()

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: parent ? Math.min(parent.width, 760) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    topPadding: 24
    leftPadding: 24
    rightPadding: 24
    bottomPadding: 28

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
        Rectangle {
            objectName: "dragHandle"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            width: 36
            height: 4
            radius: 2
            color: Theme.kBorder
        }
    }

    contentItem: ColumnLayout {
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                textFormat: Text.PlainText
                objectName: "sheetLemma"
                Layout.fillWidth: true
                text: sheet.controller ? sheet.controller.sheetLemma : ""
                color: Theme.kText
                font.pixelSize: 28
                font.weight: 700
                wrapMode: Text.Wrap
            }
            ToolButton {
                id: speaker
                objectName: "sheetSpeaker"
                focusPolicy: Qt.TabFocus
                contentItem: Icon { glyph: Icons.volumeUp; tint: Theme.kAccent }
                Accessible.name: "Listen"
                ToolTip.visible: hovered || visualFocus
                ToolTip.delay: 600
                ToolTip.text: "Listen"
                background: FocusRing { radius: 8; color: "transparent"; focused: speaker.visualFocus }
                onClicked: sheet.controller.speak()
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "sheetPos"
            visible: text !== ""
            text: sheet.controller ? sheet.controller.sheetPos : ""
            color: Theme.kMuted
            font.pixelSize: 13
        }
        Text {
            textFormat: Text.PlainText
            objectName: "sheetGloss"
            Layout.fillWidth: true
            text: sheet.controller ? sheet.controller.sheetGloss : ""
            color: Theme.kAccent
            font.pixelSize: 17
            wrapMode: Text.Wrap
        }
        Item { implicitHeight: 8 }
        FilledButton {
            id: learn
            objectName: "sheetLearn"
            Layout.fillWidth: true
            visible: sheet.controller !== null && sheet.controller.sheetEnding === "learn"
            text: "Learn this word"
            Accessible.name: text
            // Gone once the word is added: the focus it held moves on to the speaker, with its ring.
            property bool hadFocus
            onClicked: {
                hadFocus = activeFocus
                sheet.controller.add()
            }
            onVisibleChanged: if (!visible && sheet.opened) KeyGestures.passFocus(speaker, hadFocus)
        }
        Text {
            textFormat: Text.PlainText
            objectName: "sheetNote"
            Layout.fillWidth: true
            visible: text !== ""
            text: sheet.controller ? sheet.controller.sheetNote : ""
            color: Theme.kMuted
            font.pixelSize: 14
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
