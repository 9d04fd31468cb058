import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tovira

// Asks for the code the bot sent, checks it and pairs the device with it.
AppDialog {
    id: dialog
    objectName: "pairDialog"
    // The dialog is done with: closed without a code, or its code checked (and stored when good).
    signal done
    property bool submitted: false
    property bool openerShown: true

    title: "Pairing code"

    PairDialogController {
        id: controller
        openerShown: dialog.openerShown
        onFinished: {
            dialog.submitted = false
            dialog.done()
        }
    }

    onOpened: {
        codeField.text = ""
        codeField.forceActiveFocus()
    }
    onClosed: if (!submitted) dialog.done()

    // One code at a time: the dialog opened again while a code is checked takes no other.
    function submit() {
        if (controller.checking)
            return
        submitted = true
        dialog.close()
        controller.submit(codeField.text)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12
        Text {
            Layout.fillWidth: true
            text: "Send /link to the bot and paste the code it replies with."
            color: Theme.kMuted
            wrapMode: Text.WordWrap
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(fontInfo.pixelSize * 1.4)
        }
        TextField {
            id: codeField
            objectName: "codeField"
            Layout.fillWidth: true
            placeholderText: "1a2b3c4d-…"
            Accessible.name: "Code from the bot"
            placeholderTextColor: Theme.kMuted
            color: Theme.kText
            selectByMouse: true
            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            background: Rectangle {
                radius: 6
                color: "transparent"
                border.width: codeField.activeFocus ? 2 : 1
                border.color: codeField.activeFocus ? Theme.kAccent : Theme.kBorder
            }
            onAccepted: dialog.submit()
        }
    }

    footer: DialogButtonBox {
        background: null
        FlatTextButton {
            objectName: "cancelPair"
            text: "Cancel"
            Material.foreground: Theme.kMuted
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        FilledButton {
            objectName: "pairButton"
            text: "Pair"
            enabled: !controller.checking
            onClicked: dialog.submit()
        }
    }
}
