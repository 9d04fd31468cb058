import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tovira

// The open scene: its title with "End", the lines so far, and the reply bar with the microphone.
FocusScope {
    id: conversation
    objectName: "coachConversation"
    required property var controller
    signal endRequested()

    function focusReply() { field.forceActiveFocus() }

    onVisibleChanged: if (visible) focusReply()

    // Holding Ctrl+Space records, as holding the microphone button does.
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space && (event.modifiers & Qt.ControlModifier)) {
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
            Button {
                objectName: "endButton"
                flat: true
                text: "End"
                enabled: !conversation.controller.busy
                focusPolicy: Qt.TabFocus
                Accessible.name: "End the scene"
                Material.foreground: Theme.kRed
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: "End the scene (Esc)"
                onClicked: conversation.endRequested()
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
            delegate: CoachBubble {
                required property var modelData
                required property int index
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
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: "Send (Enter)"
                contentItem: Icon {
                    glyph: Icons.send
                    size: 22
                    tint: conversation.controller.busy ? Theme.kBorder : Theme.kAccent
                }
                onClicked: conversation.controller.send()
            }
        }

        Text {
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
