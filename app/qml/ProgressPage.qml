import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tovira

// The "Progress" page: the account's numbers, the load ahead, exam readiness, results by
// exercise, the cards that keep slipping and the units of the primary course.
Item {
    id: page
    objectName: "progressPage"
    property alias controller: controller

    ProgressPageController {
        id: controller
        objectName: "progressController"
    }

    function reload() {
        if (controller.paired && !controller.loading)
            controller.load()
    }

    Shortcut {
        sequence: StandardKey.Refresh
        enabled: page.visible && controller.paired
        onActivated: page.reload()
    }

    PairPrompt {
        anchors.fill: parent
        visible: !controller.paired
        featureName: "Progress"
    }

    BusyIndicator {
        objectName: "progressSpinner"
        anchors.centerIn: parent
        visible: controller.paired && controller.loading
        running: visible
        Material.accent: Theme.kAccent
    }

    KeyboardScroll { flickable: list }

    Flickable {
        id: list
        objectName: "progressList"
        readonly property real pullDistance: 40
        readonly property real pulled: Math.max(0, -contentY)
        anchors.fill: parent
        visible: controller.paired && !controller.loading
        contentHeight: content.implicitHeight + Metrics.pageTop + Metrics.pageSide
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (pulled >= pullDistance) page.reload()
        ScrollBar.vertical: ScrollBar {}

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            y: -height - 4 - list.contentY
            visible: list.pulled > 8
            opacity: Math.min(1, list.pulled / list.pullDistance)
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
                title: "Progress"

                Icon {
                    objectName: "offlineMark"
                    visible: controller.offline
                    glyph: Icons.cloudOff
                    size: 18
                    tint: Theme.kMuted
                    Layout.preferredWidth: 26
                    ToolTip.visible: offlineArea.containsMouse
                    ToolTip.text: "Offline — the last saved numbers"
                    MouseArea { id: offlineArea; anchors.fill: parent; hoverEnabled: true }
                }
                ToolButton {
                    objectName: "refreshButton"
                    focusPolicy: Qt.TabFocus
                    leftPadding: 8
                    rightPadding: 0
                    Accessible.name: "Refresh"
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.delay: 600
                    ToolTip.text: "Refresh (F5)"
                    contentItem: Icon { glyph: Icons.refresh; size: 20; tint: Theme.kMuted }
                    onClicked: page.reload()
                    FocusOutline {}
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "progressReason"
                Layout.fillWidth: true
                Layout.topMargin: 8
                visible: controller.reason !== ""
                text: controller.reason
                font.pixelSize: 13
                color: Theme.kWarn
                elide: Text.ElideRight
            }

            Item { implicitHeight: 16 }

            Panel {
                objectName: "noNumbers"
                Layout.fillWidth: true
                visible: !controller.hasStats
                implicitHeight: noNumbersText.implicitHeight + 2 * padding
                Text {
                    id: noNumbersText
                    width: parent.width
                    text: "No numbers yet — they need a connection the first time."
                    color: Theme.kMuted
                    wrapMode: Text.WordWrap
                }
            }

            ColumnLayout {
                objectName: "statsBlock"
                Layout.fillWidth: true
                visible: controller.hasStats
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    Repeater {
                        model: controller.tiles
                        ProgressTile {
                            required property var modelData
                            required property int index
                            objectName: "tile" + index
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            value: modelData.value
                            label: modelData.label
                        }
                    }
                }

                Panel {
                    Layout.fillWidth: true
                    Layout.topMargin: 10
                    implicitHeight: answersRow.implicitHeight + 2 * padding
                    RowLayout {
                        id: answersRow
                        width: parent.width
                        spacing: 10
                        Icon { glyph: Icons.history; size: 20; tint: Theme.kMuted }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "answersLine"
                            Layout.fillWidth: true
                            text: controller.answersLine
                            color: Theme.kText
                            wrapMode: Text.WordWrap
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                    visible: controller.forecast.length > 0
                    spacing: 0
                    SectionLabel { caption: "The load ahead" }
                    Panel {
                        Layout.fillWidth: true
                        implicitHeight: forecastChart.implicitHeight + 2 * padding
                        ProgressForecast {
                            id: forecastChart
                            objectName: "forecastChart"
                            width: parent.width
                            height: implicitHeight
                            columns: controller.forecast
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        text: "Knowing Thursday is heavy is actionable. Knowing you studied 41 days running is not."
                        font.pixelSize: 12
                        color: Theme.kMuted
                        wrapMode: Text.WordWrap
                    }
                }

                SectionLabel { Layout.topMargin: 24; caption: "CIPLE readiness" }
                Panel {
                    Layout.fillWidth: true
                    implicitHeight: ciple.implicitHeight + 2 * padding
                    ProgressCiple {
                        id: ciple
                        width: parent.width
                        overall: controller.cipleOverall
                        words: controller.cipleWords
                        rows: controller.cipleRows
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                    visible: controller.exercises.length > 0
                    spacing: 0
                    SectionLabel { caption: "By exercise" }
                    Panel {
                        Layout.fillWidth: true
                        implicitHeight: exerciseRows.implicitHeight + 2 * padding
                        ColumnLayout {
                            id: exerciseRows
                            width: parent.width
                            spacing: 10
                            Repeater {
                                model: controller.exercises
                                RowLayout {
                                    required property var modelData
                                    Layout.fillWidth: true
                                    spacing: 10
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: modelData.name + ", " + modelData.n + " answers, " + modelData.pct
                                    Text {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        text: modelData.name
                                        font.pixelSize: 14
                                        color: Theme.kText
                                        elide: Text.ElideRight
                                    }
                                    Text { textFormat: Text.PlainText; text: modelData.n; font.pixelSize: 13; color: Theme.kMuted }
                                    Text {
                                        textFormat: Text.PlainText
                                        Layout.preferredWidth: 44
                                        horizontalAlignment: Text.AlignRight
                                        text: modelData.pct
                                        font.bold: modelData.band !== "none"
                                        color: modelData.band === "high" ? Theme.kAccent
                                             : modelData.band === "mid" ? Theme.kAccent2
                                             : modelData.band === "low" ? Theme.kRed : Theme.kMuted
                                    }
                                }
                            }
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                    visible: controller.weakest.length > 0
                    spacing: 0
                    SectionLabel { caption: "Keeps slipping" }
                    Panel {
                        Layout.fillWidth: true
                        implicitHeight: weakRows.implicitHeight + 2 * padding
                        ColumnLayout {
                            id: weakRows
                            width: parent.width
                            spacing: 10
                            Repeater {
                                model: controller.weakest
                                RowLayout {
                                    required property var modelData
                                    Layout.fillWidth: true
                                    spacing: 0
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: modelData.term + ", " + modelData.trans + ", failed " + modelData.lapses
                                    Text { textFormat: Text.PlainText; text: modelData.term; font.bold: true; color: Theme.kText }
                                    Text {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        text: "  " + modelData.trans
                                        color: Theme.kMuted
                                        elide: Text.ElideRight
                                    }
                                    Text { textFormat: Text.PlainText; text: modelData.lapses; color: Theme.kRed }
                                }
                            }
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        text: "Cards you keep failing. Usually the card is badly made, not you — a word with two meanings, or a translation too vague to aim at."
                        font.pixelSize: 12
                        color: Theme.kMuted
                        wrapMode: Text.WordWrap
                    }
                }
            }

            SectionLabel { Layout.topMargin: 24; caption: "Units" }
            Panel {
                objectName: "noUnits"
                Layout.fillWidth: true
                visible: controller.units.length === 0
                implicitHeight: noUnitsText.implicitHeight + 2 * padding
                Text {
                    id: noUnitsText
                    width: parent.width
                    text: "No unit data yet — answer a few cards first."
                    color: Theme.kMuted
                    wrapMode: Text.WordWrap
                }
            }
            Repeater {
                model: controller.units
                ProgressUnitBar {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    unit: modelData.unit
                    open: modelData.open
                    counts: modelData.counts
                    started: modelData.started
                    learned: modelData.learned
                }
            }
        }
    }
}
