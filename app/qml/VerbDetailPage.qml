import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// One verb over the shell: its meaning and article, its examples, and its forms tense by tense.
// Back, Esc or Alt+← close it; 1, 2, 3 jump to the sections; ← and → change the tense group.
Rectangle {
    id: screen
    objectName: "verbDetailPage"
    property VerbDetailController controller: null

    color: Theme.kBg

    function close() {
        if (screen.StackView.view)
            screen.StackView.view.pop()
    }

    // The page made its controller for this screen alone.
    Component.onDestruction: if (controller) controller.release()

    // The keys work from the start of the push, not only once it has slid in.
    readonly property bool active: !screen.StackView.view || screen.StackView.status === StackView.Active
                                   || screen.StackView.status === StackView.Activating
    onActiveChanged: if (active) screen.forceActiveFocus()

    Shortcut {
        sequences: [StandardKey.Back, "Esc"]
        enabled: screen.active
        onActivated: screen.close()
    }

    Loader {
        id: body
        anchors.fill: parent
        active: screen.controller !== null
        sourceComponent: Body {
            controller: screen.controller
            keysEnabled: screen.active
            onBack: screen.close()
        }
    }

    component Chip: AbstractButton {
        id: chip
        property bool current
        property int size: 14
        focusPolicy: Qt.TabFocus
        leftPadding: 12
        rightPadding: 12
        topPadding: 6
        bottomPadding: 6
        Accessible.name: text
        contentItem: Text {
            text: chip.text
            font.pixelSize: chip.size
            font.weight: chip.current ? 600 : 400
            color: chip.current ? Theme.kText : Theme.kMuted
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: FocusRing {
            radius: 14
            color: chip.current ? Theme.kPanel2 : "transparent"
            focused: chip.visualFocus
        }
    }

    // The title bar, the section chips and the one scrolling list.
    component Body: Item {
        id: body
        property VerbDetailController controller: null
        property bool keysEnabled: false
        signal back

        readonly property VerbDetailController c: controller
        readonly property string ui: L10n.ui

        // Highlights the section's chip and scrolls its start to the top of the view.
        function jump(index) {
            c.jump(index)
            const anchor = [dictionaryAnchor, examplesAnchor, formsAnchor][index]
            scroll.to = Math.max(0, Math.min(anchor.y + content.y, list.contentHeight - list.height))
            scroll.restart()
        }

        Repeater {
            model: 3
            Item {
                required property int index
                Shortcut {
                    sequence: String(index + 1)
                    enabled: body.keysEnabled
                    onActivated: body.jump(index)
                }
            }
        }
        Shortcut {
            sequence: "Left"
            enabled: body.keysEnabled
            onActivated: body.stepGroup(-1)
        }
        Shortcut {
            sequence: "Right"
            enabled: body.keysEnabled
            onActivated: body.stepGroup(1)
        }

        // The forms of the group left are taken away: a focus on one of them, or on a group chip,
        // moves to the chip of the group shown, as in any row of radio buttons.
        function stepGroup(step) {
            const focused = body.Window.activeFocusItem
            const inGroups = KeyGestures.inside(focused, groupChips) || KeyGestures.inside(focused, groupForms)
            c.stepGroup(step)
            if (!inGroups)
                return
            for (let i = 0; i < groupChipRepeater.count; ++i) {
                const chip = groupChipRepeater.itemAt(i)
                if (chip.current)
                    chip.forceActiveFocus(Qt.TabFocusReason)
            }
        }

        ColumnLayout {
            id: head
            x: (body.width - width) / 2
            width: Metrics.contentWidth(body.width)
            y: Metrics.pageTop
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                ToolButton {
                    objectName: "backButton"
                    focusPolicy: Qt.TabFocus
                    contentItem: Icon { glyph: Icons.arrowBack; tint: Theme.kText }
                    Accessible.name: "Back"
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.delay: 600
                    ToolTip.text: "Back (Esc)"
                    onClicked: body.back()
                    FocusOutline {}
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "verbTitle"
                    Layout.fillWidth: true
                    text: body.c.verb
                    color: Theme.kText
                    font.pixelSize: 22
                    font.weight: 700
                    elide: Text.ElideRight
                }
                VerbSpeaker {
                    objectName: "verbSpeaker"
                    phrase: body.c.verb
                    onSpeak: slow => body.c.speak(body.c.verb, slow)
                    glyphSize: 22
                }
            }

            Row {
                objectName: "sectionChips"
                spacing: 6
                Repeater {
                    model: ["Dictionary", "Examples", "Verb forms"]
                    Chip {
                        required property int index
                        required property string modelData
                        objectName: "sectionChip" + index
                        text: L10n.t(modelData, body.ui)
                        current: body.c.section === index
                        onClicked: body.jump(index)
                    }
                }
            }
        }

        KeyboardScroll { flickable: list }

        Flickable {
            id: list
            objectName: "verbDetailList"
            anchors { left: parent.left; right: parent.right; top: head.bottom; bottom: parent.bottom; topMargin: 8 }
            contentHeight: content.implicitHeight + 2 * Metrics.pageSide
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            NumberAnimation {
                id: scroll
                target: list
                property: "contentY"
                duration: 250
                easing.type: Easing.OutCubic
            }

            ColumnLayout {
                id: content
                x: (list.width - width) / 2
                y: Metrics.pageSide / 2
                width: Metrics.contentWidth(list.width)
                spacing: 0

                // Dictionary.
                Item { id: dictionaryAnchor; objectName: "dictionaryAnchor"; implicitHeight: 0 }
                Label {
                    textFormat: Text.PlainText
                    objectName: "verbMeaning"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: body.c.meaning
                    color: Theme.kAccent
                    font.pixelSize: 18
                    wrapMode: Text.Wrap
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "participleLine"
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    text: body.c.participleLine
                    color: Theme.kMuted
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                }
                Repeater {
                    model: body.c.meanings
                    RowLayout {
                        required property int index
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        spacing: 8
                        Label {
                            textFormat: Text.PlainText
                            Layout.alignment: Qt.AlignTop
                            text: (index + 1) + "."
                            color: Theme.kMuted
                            font.pixelSize: 15
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: modelData.trans
                                color: Theme.kText
                                font.pixelSize: 15
                                wrapMode: Text.Wrap
                            }
                            Label {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                visible: modelData.note !== ""
                                text: modelData.note
                                color: Theme.kMuted
                                font.pixelSize: 13
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
                Flow {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    visible: body.c.synonyms.length > 0
                    spacing: 6
                    Repeater {
                        model: body.c.synonyms
                        Rectangle {
                            required property string modelData
                            implicitWidth: synonym.implicitWidth + 16
                            implicitHeight: synonym.implicitHeight + 6
                            radius: 10
                            color: Theme.kPanel2
                            Text {
                                id: synonym
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                text: parent.modelData
                                color: Theme.kText
                                font.pixelSize: 12
                            }
                        }
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    visible: text !== ""
                    text: body.c.grammar
                    color: Theme.kMuted
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                }

                // Examples.
                Item { id: examplesAnchor; objectName: "examplesAnchor"; implicitHeight: 24 }
                SectionLabel { caption: L10n.t("Examples", body.ui) }
                Label {
                    textFormat: Text.PlainText
                    objectName: "exampleText"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: body.c.exampleText
                    color: Theme.kText
                    font.pixelSize: 15
                    wrapMode: Text.Wrap
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    visible: text !== ""
                    text: body.c.exampleTranslation
                    color: Theme.kMuted
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                }
                Repeater {
                    model: body.c.collocations
                    ColumnLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.bottomMargin: 8
                        spacing: 2
                        Label { textFormat: Text.PlainText; Layout.fillWidth: true; text: modelData.t; color: Theme.kAccent; font.pixelSize: 15; wrapMode: Text.Wrap }
                        Label { textFormat: Text.PlainText; Layout.fillWidth: true; text: modelData.trans; color: Theme.kMuted; font.pixelSize: 13; wrapMode: Text.Wrap }
                    }
                }
                Repeater {
                    model: body.c.corpus
                    ColumnLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.bottomMargin: 8
                        spacing: 2
                        Label { textFormat: Text.PlainText; Layout.fillWidth: true; text: modelData.t; color: Theme.kText; font.pixelSize: 14; wrapMode: Text.Wrap }
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            visible: modelData.tags !== ""
                            text: modelData.tags
                            color: Theme.kWarn
                            font.pixelSize: 11
                            wrapMode: Text.Wrap
                        }
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "examplesPlaceholder"
                    visible: text !== ""
                    text: body.c.examplesPlaceholder
                    color: Theme.kMuted
                    font.pixelSize: 14
                }

                // Verb forms.
                Item { id: formsAnchor; objectName: "formsAnchor"; implicitHeight: 24 }
                SectionLabel { caption: L10n.t("Verb forms", body.ui) }
                Row {
                    id: groupChips
                    objectName: "groupChips"
                    Layout.bottomMargin: 12
                    spacing: 6
                    Repeater {
                        id: groupChipRepeater
                        model: body.c.groupNames
                        Chip {
                            required property string modelData
                            objectName: "groupChip_" + modelData
                            text: L10n.t(modelData, body.ui)
                            size: 13
                            current: body.c.group === modelData
                            Accessible.role: Accessible.RadioButton
                            Accessible.checked: current
                            onClicked: body.c.group = modelData
                        }
                    }
                }
                ColumnLayout {
                    id: groupForms
                    Layout.fillWidth: true
                    spacing: 0
                    Repeater {
                        model: body.c.subGroups
                        ColumnLayout {
                            id: subGroup
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 0
                            SectionLabel {
                                objectName: "subGroupLabel"
                                caption: subGroup.modelData.label
                            }
                            Repeater {
                                model: subGroup.modelData.tenses
                                TenseForms {
                                    required property var modelData
                                    Layout.fillWidth: true
                                    Layout.bottomMargin: 16
                                    tense: modelData
                                    onSpeak: (form, slow) => body.c.speak(form, slow)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
