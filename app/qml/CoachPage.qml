import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tovira

// The "Coach" page: the scene picker, or the conversation with the coach about the open scene.
Item {
    id: page
    objectName: "coachPage"
    property alias controller: controller

    CoachPageController {
        id: controller
        objectName: "coachController"
    }

    readonly property bool talking: controller.paired && !controller.loading && controller.sceneOpen

    // Esc ends the scene, once the learner confirms.
    Shortcut {
        sequence: "Esc"
        enabled: page.visible && page.talking && !controller.busy && !endDialog.visible
        onActivated: endDialog.open()
    }

    PairPrompt {
        anchors.fill: parent
        visible: !controller.paired
        featureName: "The coach"
    }

    BusyIndicator {
        objectName: "coachSpinner"
        anchors.centerIn: parent
        visible: controller.paired && controller.loading
        running: visible
        Material.accent: Theme.kAccent
    }

    CoachPicker {
        anchors.fill: parent
        visible: controller.paired && !controller.loading && !controller.sceneOpen
        controller: controller
    }

    CoachConversation {
        id: conversation
        anchors.fill: parent
        visible: page.talking
        controller: controller
        onEndRequested: endDialog.open()
    }

    AppDialog {
        id: endDialog
        objectName: "endSceneDialog"
        title: "End this scene?"
        standardButtons: Dialog.Yes | Dialog.No
        Label {
            width: parent.width
            text: "The coach sums it up in a recap."
            color: Theme.kMuted
            wrapMode: Text.WordWrap
        }
        onAccepted: controller.stop()
        onClosed: conversation.focusReply()
    }
}
