import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// The coach's scene picker: the last recap, an error, the pace chips and one card per scene.
Flickable {
    id: picker
    objectName: "coachPicker"
    required property var controller

    contentHeight: content.implicitHeight + Metrics.pageTop + Metrics.pageSide
    clip: true
    ScrollBar.vertical: ScrollBar {}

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
                    checkable: true
                    checked: chosen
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
                            Layout.fillWidth: true
                            text: card.modelData.label
                            font.bold: true
                            color: Theme.kText
                            elide: Text.ElideRight
                        }
                        Text {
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
                onClicked: picker.controller.open(index)
                Keys.onReturnPressed: picker.controller.open(index)
                Keys.onEnterPressed: picker.controller.open(index)
            }
        }
    }
}
