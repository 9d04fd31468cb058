import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tovira

// The reply bar's microphone: tap to start and tap to stop, or press and hold to talk and let go
// to stop; dragging off the button before letting go drops the recording.
AbstractButton {
    id: mic
    required property var controller

    focusPolicy: Qt.TabFocus
    implicitWidth: 40
    implicitHeight: 40
    padding: 0
    enabled: !controller.busy || controller.recording
    Accessible.name: controller.recording ? "Stop recording" : "Record a reply (hold Ctrl+Space)"
    ToolTip.visible: pointer.containsMouse
    ToolTip.delay: 600
    ToolTip.text: controller.recording ? "Tap to stop recording" : "Tap to record, or hold (or hold Ctrl+Space) to talk"
    // Space and Enter on the focused button tap it.
    onClicked: controller.micTapped()

    contentItem: Item {
        BusyIndicator {
            anchors.centerIn: parent
            width: 28
            height: 28
            visible: mic.controller.transcribing
            running: visible
            Material.accent: Theme.kAccent
        }
        Icon {
            anchors.centerIn: parent
            visible: !mic.controller.transcribing
            glyph: Icons.mic
            size: 22
            outlined: !mic.controller.recording
            tint: mic.controller.recording ? Theme.kRed : Theme.kMuted
        }
    }
    background: FocusRing {
        radius: width / 2
        focused: mic.visualFocus
        color: mic.controller.recording ? Qt.rgba(Theme.kRed.r, Theme.kRed.g, Theme.kRed.b, 0.18) : "transparent"
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        onClicked: mic.controller.micTapped()
        onPressAndHold: mic.controller.micHoldStarted()
        onReleased: mouse => {
            if (!mic.controller.holding)
                return
            if (pointer.containsMouse)
                mic.controller.micHoldEnded()
            else
                mic.controller.micHoldCancelled()
        }
        onCanceled: mic.controller.micHoldCancelled()
    }
}
