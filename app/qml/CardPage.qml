import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tovira

// The "Cards" page: one card at a time, asked as a quiz or a flip card.
Item {
    id: page
    objectName: "cardPage"
    property alias controller: controller
    property bool refreshing: false

    CardPageController {
        id: controller
        objectName: "cardController"
        onRefreshed: page.refreshing = false
    }

    readonly property var grades: [
        { value: 1, label: "Again", colour: Theme.kRed },
        { value: 2, label: "Hard", colour: Theme.kMuted },
        { value: 3, label: "Good", colour: Theme.kAccent },
        { value: 4, label: "Easy", colour: Theme.kAccent2 }
    ]
    readonly property bool asking: controller.paired && !controller.loading

    // Keys: Space shows the answer or goes on, 1–4 answer, L listens.
    Shortcut {
        sequence: "Space"
        enabled: page.visible && page.asking && controller.hasCard
        onActivated: {
            if (controller.revealed) controller.load()
            else if (!controller.showQuiz) controller.showAnswer()
        }
    }
    Repeater {
        model: 4
        Item {
            required property int index
            Shortcut {
                sequence: String(index + 1)
                enabled: page.visible && page.asking && controller.hasCard
                onActivated: {
                    if (controller.showQuiz) controller.chooseOption(index)
                    else controller.grade(index + 1)
                }
            }
        }
    }
    Shortcut {
        sequence: "L"
        enabled: page.visible && page.asking && controller.hasAudio
        onActivated: controller.playAudio()
    }

    PairPrompt {
        anchors.fill: parent
        visible: !controller.paired
        featureName: "Studying cards"
    }

    BusyIndicator {
        objectName: "cardSpinner"
        anchors.centerIn: parent
        visible: controller.paired && controller.loading && !page.refreshing
        running: visible
        Material.accent: Theme.kAccent
    }

    Flickable {
        id: list
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: nextBar.visible ? nextBar.top : parent.bottom }
        visible: page.asking || page.refreshing
        contentHeight: content.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY < -70 && !page.refreshing) { page.refreshing = true; controller.refresh() }
        ScrollBar.vertical: ScrollBar {}

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            y: -height - 4 - list.contentY
            visible: page.refreshing || list.contentY < -20
            running: page.refreshing
            width: 32
            height: 32
        }

        ColumnLayout {
            id: content
            x: 16
            y: 8
            width: list.width - 32
            spacing: 0

            PageTitle {
                Layout.fillWidth: true
                title: "Cards"

                Rectangle {
                    objectName: "newBadge"
                    visible: controller.isNew && controller.hasCard
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    width: newLabel.implicitWidth + 16
                    height: newLabel.implicitHeight + 6
                    radius: 6
                    color: Qt.rgba(Theme.kAccent2.r, Theme.kAccent2.g, Theme.kAccent2.b, 0.15)
                    Text { id: newLabel; anchors.centerIn: parent; text: "new"; font.pixelSize: 12; color: Theme.kAccent2 }
                }
                Item { width: 8; height: 1; visible: controller.isNew && controller.hasCard }
                Icon {
                    objectName: "offlineMark"
                    visible: controller.offline
                    glyph: Icons.cloudOff
                    size: 18
                    tint: Theme.kMuted
                    width: 26
                    ToolTip.visible: offlineArea.containsMouse
                    ToolTip.text: "Offline — answers are queued and sent later"
                    MouseArea { id: offlineArea; anchors.fill: parent; hoverEnabled: true }
                }
                Row {
                    visible: controller.courses.length >= 2
                    spacing: 6
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    Repeater {
                        model: controller.courses
                        AbstractButton {
                            required property string modelData
                            readonly property bool current: modelData === controller.course
                            objectName: "courseChip_" + modelData
                            focusPolicy: Qt.StrongFocus
                            padding: 0
                            implicitWidth: chipLabel.implicitWidth + 20
                            implicitHeight: chipLabel.implicitHeight + 8
                            onClicked: controller.selectCourse(modelData)
                            contentItem: Text {
                                id: chipLabel
                                text: modelData.toUpperCase()
                                font.pixelSize: 12
                                font.weight: 600
                                color: parent.current ? Theme.kBg : Theme.kMuted
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                            background: Rectangle {
                                radius: 8
                                color: parent.current ? Theme.kAccent : Theme.kPanel2
                                border.color: parent.visualFocus ? Theme.kText : parent.current ? Theme.kAccent : Theme.kBorder
                            }
                        }
                    }
                }
            }

            Item { implicitHeight: 16 }

            CardAllDone {
                Layout.fillWidth: true
                visible: !controller.hasCard
            }

            CardPrompt {
                Layout.fillWidth: true
                visible: controller.hasCard
                instruction: controller.instruction
                sign: controller.sign
                speaker: controller.signIsSpeaker
                posLine: controller.posLine
                hasAudio: controller.hasAudio
                onListen: controller.playAudio()
            }

            Item { implicitHeight: 20; visible: controller.hasCard }

            // The quiz.
            ColumnLayout {
                objectName: "quiz"
                Layout.fillWidth: true
                visible: controller.hasCard && controller.showQuiz
                spacing: 10
                Repeater {
                    model: controller.showQuiz ? controller.optionLabels : []
                    OptionTile {
                        required property string modelData
                        required property int index
                        objectName: "option" + index
                        label: modelData
                        number: index + 1
                        state: controller.optionStates[index] || "idle"
                        onClicked: controller.chooseOption(index)
                    }
                }
            }

            // The flip controls.
            FilledButton {
                objectName: "showAnswer"
                Layout.fillWidth: true
                visible: controller.hasCard && !controller.showQuiz && !controller.revealed
                implicitHeight: 52
                text: "Show answer"
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: "Space"
                onClicked: controller.showAnswer()
            }
            RowLayout {
                objectName: "grades"
                Layout.fillWidth: true
                visible: controller.hasCard && !controller.showQuiz && controller.canGrade
                spacing: 6
                Repeater {
                    model: page.grades
                    Button {
                        font.capitalization: Font.MixedCase
                        required property var modelData
                        objectName: "grade" + modelData.value
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        flat: true
                        text: modelData.label
                        font.pixelSize: 13
                        topPadding: 14
                        bottomPadding: 14
                        Material.foreground: modelData.colour
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: "Key " + modelData.value
                        background: Rectangle {
                            radius: 10
                            color: "transparent"
                            border.color: modelData.colour
                            border.width: parent.visualFocus ? 2 : 1
                        }
                        onClicked: controller.grade(modelData.value)
                    }
                }
            }

            Item { implicitHeight: 20; visible: controller.hasCard && controller.revealed }

            CardResult {
                Layout.fillWidth: true
                visible: controller.hasCard && controller.revealed
                term: controller.term
                trans: controller.trans
                note: controller.note
                example: controller.example
                exampleTranslation: controller.exampleTranslation
                hasAudio: controller.hasAudio
                onListen: controller.playAudio()
            }
        }
    }

    // Under the list once the answer shows: the way to the next card.
    Rectangle {
        id: nextBar
        objectName: "nextBar"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: page.asking && controller.hasCard && controller.revealed
        height: visible ? nextButton.implicitHeight + 20 : 0
        color: Theme.kBg
        Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: Theme.kBorder }
        FilledButton {
            id: nextButton
            objectName: "nextButton"
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 16; rightMargin: 16 }
            text: "Next"
            topPadding: 16
            bottomPadding: 16
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Space"
            onClicked: controller.load()
        }
    }
}
