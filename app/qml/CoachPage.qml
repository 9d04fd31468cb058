import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tovira

// The "Coach" page: the scene picker, or the conversation with the coach about the open scene.
Item {
    id: page
    objectName: "coachPage"
    property alias controller: controller

    CoachPageController {
        id: controller
        objectName: "coachController"
        shown: page.visible
    }

    readonly property bool talking: controller.paired && !controller.loading && controller.sceneOpen
    // How the picker takes the focus once an ended scene gives way to it, or -1 when no scene is
    // ending: the conversation that held the focus is gone.
    property int endFocusReason: -1

    function endScene(reason) {
        page.endFocusReason = reason
        controller.stop()
    }

    // Esc ends the scene, once the learner confirms: a stray key must not lose the conversation.
    Shortcut {
        sequence: "Esc"
        enabled: page.visible && page.talking && !controller.busy && !controller.holding
                 && !(endDialog.item && endDialog.item.visible)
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
        id: picker
        anchors.fill: parent
        visible: controller.paired && !controller.loading && !controller.sceneOpen
        controller: controller
        onVisibleChanged: {
            if (visible && page.endFocusReason >= 0) {
                Qt.callLater(picker.focusPlayedScene, page.endFocusReason)
                page.endFocusReason = -1
            }
        }
    }

    CoachConversation {
        id: conversation
        anchors.fill: parent
        visible: page.talking
        controller: controller
        onEndRequested: reason => page.endScene(reason)
    }

    LazyPopup {
        id: endDialog
        sourceComponent: AppDialog {
            objectName: "endSceneDialog"
            title: "End this scene?"
            footer: DialogButtonBox {
                background: null
                FlatTextButton {
                    text: "No"
                    Material.foreground: Theme.kMuted
                    DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                }
                FlatTextButton {
                    text: "Yes"
                    DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
                }
            }
            Label {
                width: parent.width
                text: "The coach sums it up in a recap."
                color: Theme.kMuted
                wrapMode: Text.WordWrap
            }
            onAccepted: page.endScene(Qt.TabFocusReason)
            onClosed: if (conversation.visible) conversation.focusReply()
        }
    }

    // The coach's scene picker: the last recap, an error, the pace chips and one card per scene.
    component CoachPicker: Flickable {
        id: picker
        objectName: "coachPicker"
        required property var controller
        // The scene last opened here, which the focus goes back to when it ends.
        property int playedIndex: 0

        function focusPlayedScene(reason) {
            const card = scenes.itemAt(playedIndex) ?? scenes.itemAt(0)
            if (card)
                card.forceActiveFocus(reason)
        }

        contentHeight: content.implicitHeight + Metrics.pageTop + Metrics.pageSide
        clip: true
        ScrollBar.vertical: ScrollBar {}

        KeyboardScroll { flickable: picker }

        ColumnLayout {
            id: content
            x: (picker.width - width) / 2
            y: Metrics.pageTop
            width: Metrics.contentWidth(picker.width)
            spacing: 0

            PageTitle { Layout.fillWidth: true; title: "Coach" }

            Text {
                Layout.fillWidth: true
                Layout.topMargin: 12
                text: "Pick a situation and talk your way through it. Mistakes get corrected as you go, and the scene ends with a recap."
                color: Theme.kMuted
                wrapMode: Text.WordWrap
            }

            SectionLabel { caption: "Recap"; Layout.topMargin: 20; visible: recapPanel.visible }
            Panel {
                id: recapPanel
                objectName: "recapPanel"
                Layout.fillWidth: true
                visible: picker.controller.recap !== ""
                fill: Theme.kPanel2
                implicitHeight: recapText.implicitHeight + 2 * padding
                Text {
                    id: recapText
                    textFormat: Text.PlainText
                    objectName: "recapText"
                    width: parent.width
                    text: picker.controller.recap
                    color: Theme.kText
                    wrapMode: Text.WordWrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "Recap: " + text
                }
            }

            Panel {
                objectName: "pickerError"
                Layout.fillWidth: true
                Layout.topMargin: 16
                visible: picker.controller.errorLine !== ""
                implicitHeight: errorText.implicitHeight + 2 * padding
                Text {
                    id: errorText
                    textFormat: Text.PlainText
                    width: parent.width
                    text: picker.controller.errorLine
                    color: Theme.kWarn
                    wrapMode: Text.WordWrap
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
            }

            SectionLabel { caption: "Pace"; Layout.topMargin: 20 }
            Row {
                spacing: 8
                Repeater {
                    model: picker.controller.levels
                    AbstractButton {
                        id: chip
                        required property var modelData
                        readonly property bool chosen: modelData.key === picker.controller.level
                        objectName: "pace_" + modelData.key
                        focusPolicy: Qt.StrongFocus
                        padding: 0
                        implicitWidth: chipText.implicitWidth + 28
                        implicitHeight: 34
                        Accessible.checkable: true
                        Accessible.checked: chosen
                        Accessible.name: "Pace: " + modelData.label
                        contentItem: Text {
                            id: chipText
                            text: chip.modelData.label
                            font.pixelSize: 13
                            color: chip.chosen ? Theme.kAccent : Theme.kMuted
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        background: FocusRing {
                            radius: 17
                            color: chip.chosen ? Qt.rgba(Theme.kAccent.r, Theme.kAccent.g, Theme.kAccent.b, 0.14) : Theme.kPanel
                            focused: chip.visualFocus
                            edge: chip.chosen ? Theme.kAccent : Theme.kBorder
                            edgeWidth: 1
                        }
                        onClicked: picker.controller.chooseLevel(modelData.key)
                    }
                }
            }

            SectionLabel { caption: "Scenes"; Layout.topMargin: 20 }
            Repeater {
                id: scenes
                model: picker.controller.scenes
                AbstractButton {
                    id: card
                    required property var modelData
                    required property int index
                    objectName: "scene_" + modelData.key
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    focusPolicy: Qt.StrongFocus
                    padding: 14
                    Accessible.name: modelData.label + ". " + modelData.open
                    contentItem: RowLayout {
                        spacing: 10
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: card.modelData.label
                                font.bold: true
                                color: Theme.kText
                                elide: Text.ElideRight
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: card.modelData.open
                                font.italic: true
                                color: Theme.kMuted
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                        }
                        Icon { glyph: Icons.chevronRight; size: 22; tint: Theme.kMuted }
                    }
                    background: FocusRing {
                        radius: 12
                        color: card.down ? Theme.kPanel2 : Theme.kPanel
                        focused: card.visualFocus
                        edge: Theme.kBorder
                        edgeWidth: 1
                    }
                    onClicked: {
                        picker.playedIndex = index
                        picker.controller.open(index)
                    }
                }
            }
        }
    }

    // The open scene: its title with "End", the lines so far, and the reply bar with the microphone.
    component CoachConversation: FocusScope {
        id: conversation
        objectName: "coachConversation"
        required property var controller
        // "End" was pressed; the reason says whether it was from the keyboard.
        signal endRequested(int reason)

        function focusReply() { field.forceActiveFocus() }

        onVisibleChanged: if (visible) focusReply()

        // Holding Ctrl+Space records, as holding the microphone button does; Esc while holding
        // drops the take, as sliding off the button does.
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Escape && conversation.controller.holding) {
                conversation.controller.micHoldCancelled()
                event.accepted = true
            } else if (event.key === Qt.Key_Space && (event.modifiers & Qt.ControlModifier)) {
                if (!event.isAutoRepeat)
                    conversation.controller.micHoldStarted()
                event.accepted = true
            }
        }
        Keys.onReleased: event => {
            if ((event.key === Qt.Key_Space || event.key === Qt.Key_Control) && !event.isAutoRepeat
                    && conversation.controller.holding) {
                conversation.controller.micHoldEnded()
                event.accepted = true
            }
        }

        Connections {
            target: conversation.controller
            function onScrollToBottom() { Qt.callLater(conversation.scrollToEnd) }
            function onReplyChanged() {
                if (field.text !== conversation.controller.reply)
                    field.text = conversation.controller.reply
            }
        }

        function scrollToEnd() {
            lineList.forceLayout()
            scroller.to = Math.max(lineList.originY, lineList.originY + lineList.contentHeight - lineList.height)
            scroller.restart()
        }

        NumberAnimation {
            id: scroller
            target: lineList
            property: "contentY"
            duration: 250
            easing.type: Easing.OutCubic
        }

        ColumnLayout {
            x: (parent.width - width) / 2
            y: Metrics.pageTop
            width: Metrics.contentWidth(parent.width)
            height: parent.height - Metrics.pageTop - 8
            spacing: 0

            PageTitle {
                Layout.fillWidth: true
                title: conversation.controller.sceneLabel
                FlatTextButton {
                    objectName: "endButton"
                    text: "End"
                    enabled: !conversation.controller.busy
                    focusPolicy: Qt.TabFocus
                    Accessible.name: "End the scene"
                    Material.foreground: Theme.kRed
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.delay: 600
                    ToolTip.text: "End the scene (Esc)"
                    onClicked: conversation.endRequested(visualFocus ? Qt.TabFocusReason : Qt.OtherFocusReason)
                }
            }

            ListView {
                id: lineList
                objectName: "coachLines"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.topMargin: 8
                clip: true
                spacing: 10
                model: conversation.controller.lines
                activeFocusOnTab: false
                ScrollBar.vertical: ScrollBar {}
                // A line that arrives makes every line anew; a focused speaker keeps the focus.
                FocusFollow { list: lineList }
                KeyboardScroll { flickable: lineList }
                delegate: CoachBubble {
                    required property var modelData
                    required property int index
                    readonly property string focusKey: String(index)
                    objectName: "line" + index
                    width: lineList.width
                    fromCoach: modelData.fromCoach
                    text: modelData.text
                    note: modelData.note
                    onSpeakRequested: conversation.controller.speakLine(index)
                }
                footer: Item {
                    width: lineList.width
                    height: conversation.controller.busy ? 44 : 0
                    Row {
                        objectName: "waitingRow"
                        visible: conversation.controller.busy
                        anchors.verticalCenter: parent.verticalCenter
                        x: 4
                        spacing: 8
                        BusyIndicator { width: 24; height: 24; running: parent.visible; Material.accent: Theme.kAccent }
                        Text { text: "…"; color: Theme.kMuted; font.pixelSize: 18; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "conversationError"
                Layout.fillWidth: true
                Layout.topMargin: 6
                visible: conversation.controller.errorLine !== ""
                text: conversation.controller.errorLine
                color: Theme.kWarn
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 6

                ScrollView {
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(field.implicitHeight, field.lineHeight * 4 + field.topPadding + field.bottomPadding)
                    TextArea {
                        id: field
                        objectName: "replyField"
                        readonly property real lineHeight: fontMetrics.lineSpacing
                        placeholderText: conversation.controller.replyHint
                        wrapMode: TextEdit.Wrap
                        focus: true
                        color: Theme.kText
                        Accessible.name: "Your reply"
                        Accessible.description: "Enter sends, Shift+Enter starts a new line"
                        Component.onCompleted: text = conversation.controller.reply
                        onTextChanged: conversation.controller.reply = text
                        Keys.onReturnPressed: event => conversation.sendOrBreak(event)
                        Keys.onEnterPressed: event => conversation.sendOrBreak(event)
                        FontMetrics { id: fontMetrics; font: field.font }
                    }
                }

                MicButton {
                    objectName: "micButton"
                    controller: conversation.controller
                }

                ToolButton {
                    objectName: "sendButton"
                    enabled: !conversation.controller.busy
                    focusPolicy: Qt.TabFocus
                    Accessible.name: "Send"
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.delay: 600
                    ToolTip.text: "Send (Enter)"
                    contentItem: Icon {
                        glyph: Icons.send
                        size: 22
                        tint: conversation.controller.busy ? Theme.kBorder : Theme.kAccent
                    }
                    onClicked: conversation.controller.send()
                    FocusOutline {}
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "replyHintLine"
                Layout.fillWidth: true
                Layout.topMargin: 4
                font.pixelSize: 12
                wrapMode: Text.WordWrap
                color: conversation.controller.recording ? Theme.kRed : Theme.kMuted
                text: conversation.controller.recording
                      ? L10n.t("Recording… tap the mic again to stop.", L10n.ui)
                      : L10n.t("Type your reply — or tap the mic, speak, and check the transcript before sending.", L10n.ui)
            }
        }

        function sendOrBreak(event) {
            if (event.modifiers & Qt.ShiftModifier) {
                event.accepted = false
                return
            }
            controller.send()
        }
    }

    // The reply bar's microphone: tap to start and tap to stop, or press and hold to talk and let go
    // to stop; dragging off the button before letting go drops the recording.
    component MicButton: AbstractButton {
        id: mic
        required property var controller

        focusPolicy: Qt.TabFocus
        implicitWidth: 40
        implicitHeight: 40
        padding: 0
        enabled: !controller.busy || controller.recording
        // A tap while the microphone starts stops the recording as soon as it has started.
        readonly property bool tapStops: controller.recording || controller.starting
        Accessible.name: tapStops ? "Stop recording" : "Record a reply (hold Ctrl+Space)"
        ToolTip.visible: pointer.containsMouse || visualFocus
        ToolTip.delay: 600
        ToolTip.text: tapStops ? "Tap to stop recording" : "Tap to record, or hold (or hold Ctrl+Space) to talk"
        // Space and Enter on the focused button tap it.
        onClicked: controller.micTapped()

        contentItem: Item {
            BusyIndicator {
                anchors.centerIn: parent
                width: 28
                height: 28
                visible: mic.controller.transcribing || mic.controller.starting
                running: visible
                Material.accent: Theme.kAccent
            }
            Icon {
                anchors.centerIn: parent
                visible: !mic.controller.transcribing && !mic.controller.starting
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
}
