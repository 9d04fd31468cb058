import QtQuick
import Tovira
import QtQuick.Controls
import QtQuick.Layouts

// A short explanation of spacing, the two clients, offline use and reminders.
AppDialog {
    id: dialog
    objectName: "howItWorks"
    title: "How it works"
    height: Math.min(implicitHeight, parent ? parent.height - 96 : implicitHeight)
    // Sized by its text, which is not its only child.
    contentHeight: body.implicitHeight

    footer: DialogButtonBox {
        background: null
        FlatTextButton {
            objectName: "gotIt"
            text: "Got it"
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }

    // Nothing in the text takes the focus: Page Down and Page Up read on in a short window.
    KeyboardScroll { flickable: body.contentItem }

    ScrollView {
        id: body
        objectName: "howItWorksBody"
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: parent.width
            spacing: 14

            Repeater {
                model: [
                    { heading: "Spacing", text: "Cards come back exactly when you are about to forget them. Missing a day is not a failure — the schedule absorbs it." },
                    { heading: "Two clients, one deck", text: "The app and the Telegram bot sit on the same database. Start a card here, finish it in chat." },
                    { heading: "Offline", text: "The deck and its audio live on the phone. Answers given without a connection queue up and sync later." },
                    { heading: "Reminders", text: "Scheduled on this device, not pushed from a server — they work in airplane mode." }
                ]
                ColumnLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        textFormat: Text.PlainText
                        text: modelData.heading
                        color: Theme.kAccent
                        font.weight: 600
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: modelData.text
                        font.pixelSize: 13
                        color: Theme.kMuted
                        wrapMode: Text.WordWrap
                    }
                }
            }
        }
    }
}
