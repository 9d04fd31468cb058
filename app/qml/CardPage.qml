import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tovira

// The "Cards" page: one card at a time, asked as a quiz or a flip card.
Item {
    id: page
    objectName: "cardPage"
    property alias controller: controller
    property bool refreshing: false
    // The answered card's article is asked for ("More").
    signal entryRequested(var card)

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
    // A focused button, chip or tile takes Space and Enter itself; the page keys get them only
    // when nothing of the kind has the focus (a hidden one holds no keys). The templates' type
    // covers every kind of button; the style's AbstractButton only those declared as one.
    readonly property bool keysFree: !(Window.activeFocusItem instanceof T.AbstractButton
                                       && Window.activeFocusItem.visible)
    readonly property bool pageKeys: page.visible && page.asking && controller.hasCard
    // The controls under the question: the quiz, "Show answer" or the grades.
    readonly property bool controlsShown: controller.showQuiz || !controller.revealed || controller.canGrade

    function startRefresh() {
        if (page.refreshing || !controller.paired)
            return
        page.refreshing = true
        controller.refresh()
    }

    // Once the answer shows, the answer panel scrolls into view above the "Next" bar, also as
    // the layout settles, until the user scrolls.
    property bool followResult: false
    function showResult() {
        if (!page.followResult)
            return
        const bottom = content.y + result.y + result.height + Metrics.pageSide
        const top = content.y + result.y
        const target = Math.min(top, bottom - list.height)
        if (target > list.contentY)
            list.contentY = Math.min(target, Math.max(0, list.contentHeight - list.height))
    }
    readonly property bool revealed: controller.revealed
    onRevealedChanged: {
        page.followResult = revealed
        page.showResult()
    }

    // Keys: Space or Enter shows the answer or goes on, 1–4 answer, L listens, F5 refreshes.
    Shortcut {
        sequences: ["Space", "Return", "Enter"]
        enabled: page.pageKeys && page.keysFree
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
                enabled: page.pageKeys
                onActivated: {
                    if (controller.showQuiz) controller.chooseOption(index)
                    else controller.grade(index + 1)
                }
            }
        }
    }
    Shortcut {
        sequence: "L"
        enabled: page.pageKeys && controller.canListen
        onActivated: controller.playAudio()
    }
    Shortcut {
        sequence: StandardKey.Refresh
        enabled: page.visible && controller.paired
        onActivated: page.startRefresh()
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

    KeyboardScroll { flickable: list }

    Flickable {
        id: list
        objectName: "cardList"
        // How far the list must be pulled down to refresh: the list follows a pull past its top
        // at about a third of the pointer's way, so this is a drag of about 120 px.
        readonly property real pullDistance: 40
        readonly property real pulled: Math.max(0, -contentY)
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: nextBar.visible ? nextBar.top : parent.bottom }
        visible: page.asking || page.refreshing
        contentHeight: content.implicitHeight + Metrics.pageTop + Metrics.pageSide
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (pulled >= pullDistance) page.startRefresh()
        onMovementStarted: page.followResult = false
        onHeightChanged: page.showResult()
        onContentHeightChanged: page.showResult()
        ScrollBar.vertical: ScrollBar {}

        BusyIndicator {
            objectName: "pullIndicator"
            anchors.horizontalCenter: parent.horizontalCenter
            y: -height - 4 - list.contentY
            visible: page.refreshing || list.pulled > 8
            // Grows while pulling, and spins once the pull is far enough or the refresh runs.
            opacity: page.refreshing ? 1 : Math.min(1, list.pulled / list.pullDistance)
            running: visible
            width: 32
            height: 32
        }

        ColumnLayout {
            id: content
            x: (list.width - width) / 2
            y: Metrics.pageTop
            width: Metrics.contentWidth(list.width)
            spacing: 0

            PageTitle {
                Layout.fillWidth: true
                title: "Cards"

                Rectangle {
                    objectName: "newBadge"
                    visible: controller.isNew && controller.hasCard
                    implicitWidth: newLabel.implicitWidth + 16
                    implicitHeight: newLabel.implicitHeight + 6
                    radius: 6
                    color: Qt.rgba(Theme.kAccent2.r, Theme.kAccent2.g, Theme.kAccent2.b, 0.15)
                    Text { id: newLabel; anchors.centerIn: parent; text: "new"; font.pixelSize: 12; color: Theme.kAccent2 }
                }
                Item { implicitWidth: 8; visible: controller.isNew && controller.hasCard }
                Icon {
                    objectName: "offlineMark"
                    visible: controller.offline
                    glyph: Icons.cloudOff
                    size: 18
                    tint: Theme.kMuted
                    Layout.preferredWidth: 26
                    ToolTip.visible: offlineArea.containsMouse
                    ToolTip.text: "Offline — answers are queued and sent later"
                    MouseArea { id: offlineArea; anchors.fill: parent; hoverEnabled: true }
                }
                Row {
                    visible: controller.courses.length >= 2
                    spacing: 6
                    Repeater {
                        model: controller.courses
                        CourseChip {
                            required property string modelData
                            objectName: "courseChip_" + modelData
                            code: modelData
                            current: modelData === controller.course
                            onClicked: controller.selectCourse(modelData)
                        }
                    }
                }
                ToolButton {
                    objectName: "refreshButton"
                    focusPolicy: Qt.TabFocus
                    leftPadding: 8
                    rightPadding: 0
                    enabled: !page.refreshing
                    Accessible.name: "Refresh"
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.delay: 600
                    ToolTip.text: "Refresh (F5)"
                    contentItem: Icon { glyph: Icons.refresh; size: 20; tint: Theme.kMuted }
                    onClicked: page.startRefresh()
                    FocusOutline {}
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
                canListen: controller.canListen
                onListen: controller.playAudio()
            }

            Item { implicitHeight: 20; visible: controller.hasCard && page.controlsShown }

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
                        enabled: !controller.loading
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
                enabled: !controller.loading
                ToolTip.visible: hovered || visualFocus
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
                        focusPolicy: Qt.TabFocus
                        topInset: 0
                        bottomInset: 0
                        topPadding: 14
                        bottomPadding: 14
                        Material.foreground: modelData.colour
                        ToolTip.visible: hovered || visualFocus
                        ToolTip.delay: 600
                        ToolTip.text: "Key " + modelData.value
                        background: FocusRing {
                            radius: 10
                            color: "transparent"
                            focused: parent.visualFocus
                            edge: modelData.colour
                            edgeWidth: 1
                        }
                        onClicked: controller.grade(modelData.value)
                    }
                }
            }

            Item { implicitHeight: 20; visible: controller.hasCard && controller.revealed && page.controlsShown }

            CardResult {
                id: result
                objectName: "cardResult"
                onYChanged: page.showResult()
                onHeightChanged: page.showResult()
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
        RowLayout {
            anchors.verticalCenter: parent.verticalCenter
            x: (parent.width - width) / 2
            width: Metrics.contentWidth(parent.width)
            spacing: 10
            Button {
                id: moreButton
                objectName: "moreButton"
                visible: controller.hasEntry
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                flat: true
                font.capitalization: Font.MixedCase
                focusPolicy: Qt.TabFocus
                topInset: 0
                bottomInset: 0
                topPadding: 14
                bottomPadding: 14
                text: "More"
                Accessible.name: text
                contentItem: Item {
                    implicitWidth: moreRow.implicitWidth
                    implicitHeight: moreRow.implicitHeight
                    Row {
                        id: moreRow
                        anchors.centerIn: parent
                        spacing: 6
                        Icon { glyph: Icons.book; size: 18; tint: Theme.kMuted; anchors.verticalCenter: parent.verticalCenter }
                        Text { text: "More"; color: Theme.kMuted; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
                background: FocusRing {
                    radius: 12
                    color: "transparent"
                    focused: moreButton.visualFocus
                    edge: Theme.kBorder
                    edgeWidth: 1
                }
                onClicked: page.entryRequested(controller.entryCard())
            }
            FilledButton {
                id: nextButton
                objectName: "nextButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                text: "Next"
                topPadding: 16
                bottomPadding: 16
                ToolTip.visible: hovered || visualFocus
                ToolTip.delay: 600
                ToolTip.text: "Space"
                onClicked: controller.load()
            }
        }
    }
}
