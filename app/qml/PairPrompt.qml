import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tovira

// Shown by pages that need an account while the device is not paired.
Flickable {
    id: prompt
    objectName: "pairPrompt"
    property string featureName

    contentHeight: Math.max(height, column.implicitHeight + 48)
    clip: true

    PairPromptController { id: controller; shown: prompt.visible }
    KeyboardScroll { flickable: prompt }

    Item {
        width: prompt.width
        height: prompt.contentHeight

        Panel {
            id: panel
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 440)
            padding: 20
            implicitHeight: column.implicitHeight + 48

            ColumnLayout {
                id: column
                width: parent.width
                y: 8
                spacing: 0

                LogoMark { size: 88; Layout.alignment: Qt.AlignHCenter }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 16
                    text: "Tovira"
                    font.pixelSize: 22
                    font.bold: true
                    color: Theme.kText
                }
                FlagRule { implicitWidth: 52; Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 6 }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    text: prompt.featureName + " needs a deck to work with. Start one here, or bring the one you already have in Telegram."
                    color: Theme.kMuted
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.round(fontInfo.pixelSize * 1.45)
                }
                FilledButton {
                    objectName: "startHere"
                    Layout.fillWidth: true
                    Layout.topMargin: 20
                    implicitHeight: 50
                    enabled: !controller.busy
                    text: controller.busy ? "" : "Start here"
                    Accessible.name: "Start here"
                    onClicked: controller.startHere()
                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        running: controller.busy
                        visible: controller.busy
                    }
                }
                Button {
                    font.capitalization: Font.MixedCase
                    objectName: "haveCode"
                    Layout.fillWidth: true
                    Layout.topMargin: 10
                    implicitHeight: 48
                    topInset: 0
                    bottomInset: 0
                    focusPolicy: Qt.TabFocus
                    enabled: !controller.busy
                    flat: true
                    text: "I have a code from the bot"
                    Accessible.name: text
                    Material.foreground: Theme.kText
                    background: FocusRing {
                        radius: 12
                        color: "transparent"
                        focused: parent.visualFocus
                        edge: Theme.kBorder
                        edgeWidth: 1
                    }
                    onClicked: pairDialog.open()
                }
                ToolButton {
                    objectName: "openBot"
                    Accessible.name: "Open the bot"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 6
                    onClicked: controller.openBot()
                    contentItem: Row {
                        spacing: 6
                        Icon { glyph: Icons.chatBubble; size: 16; tint: Theme.kMuted; anchors.verticalCenter: parent.verticalCenter }
                        Text { text: "Open the bot"; color: Theme.kMuted; anchors.verticalCenter: parent.verticalCenter }
                    }
                    FocusOutline {}
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 4
                    text: "No email, no password, either way."
                    font.pixelSize: 12
                    color: Theme.kMuted
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }

    LazyPopup {
        id: pairDialog
        // The screen that opened it is the page behind the prompt, which stays when the
        // prompt gives way to the page once paired.
        sourceComponent: PairDialog { openerShown: prompt.parent !== null && prompt.parent.visible }
    }
}
