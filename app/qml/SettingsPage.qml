import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tovira

// The "Settings" page: device, reminders, study, offline, language and appearance. Every change
// is saved at once.
Item {
    id: page
    objectName: "settingsPage"
    property alias controller: controller

    SettingsPageController {
        id: controller
        objectName: "settingsController"
        shown: page.visible
        onPairDialogRequested: pairDialog.open()
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 12
        Layout.bottomMargin: 12
        implicitHeight: 1
        color: Theme.kBorder
    }
    component Muted: Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        font.pixelSize: 12
        color: Theme.kMuted
        wrapMode: Text.WordWrap
    }
    component Section: ColumnLayout {
        id: section
        property string caption
        default property alias content: box.content
        Layout.fillWidth: true
        Layout.topMargin: 20
        spacing: 0
        SectionLabel { caption: section.caption }
        Panel {
            id: box
            Layout.fillWidth: true
        }
    }

    LazyPopup {
        id: discardDialog
        sourceComponent: AppDialog {
            objectName: "discardEarlierDialog"
            title: "Discard these answers?"
            footer: DialogButtonBox {
                background: null
                FlatTextButton {
                    text: "Cancel"
                    Material.foreground: Theme.kMuted
                    DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                }
                FlatTextButton {
                    text: "Discard"
                    Material.foreground: Theme.kRed
                    DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                }
            }
            Label {
                width: parent.width
                text: "They were given before this device was paired again. Discarded, they reach no account."
                color: Theme.kMuted
                wrapMode: Text.WordWrap
            }
            onDiscarded: {
                controller.discardEarlierAnswers()
                close()
            }
        }
    }

    KeyboardScroll { flickable: list }

    Flickable {
        id: list
        objectName: "settingsList"
        anchors.fill: parent
        contentHeight: content.implicitHeight + Metrics.pageTop + Metrics.pageSide
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content
            x: (list.width - width) / 2
            y: Metrics.pageTop
            width: Metrics.contentWidth(list.width)
            spacing: 0

            PageTitle {
                Layout.fillWidth: true
                title: "Settings"
            }

            Section {
                caption: "Device"
                ColumnLayout {
                    width: parent.width
                    spacing: 4
                    RowLayout {
                        id: deviceRow
                        Layout.fillWidth: true
                        spacing: 10
                        Icon {
                            glyph: controller.paired ? Icons.link : Icons.linkOff
                            size: 20
                            tint: controller.paired ? Theme.kAccent : Theme.kMuted
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "deviceLine"
                            Layout.fillWidth: true
                            text: controller.deviceLine
                            font.pixelSize: 15
                            color: Theme.kText
                            elide: Text.ElideRight
                        }
                        BusyIndicator {
                            visible: controller.pairing
                            running: visible
                            implicitWidth: 24
                            implicitHeight: 24
                            Material.accent: Theme.kAccent
                        }
                        SettingsTextButton {
                            id: unpairButton
                            objectName: "unpairButton"
                            visible: !controller.pairing && controller.paired
                            text: "Unpair"
                            tint: Theme.kRed
                            onClicked: controller.unpair()
                            onVisibleChanged: if (!visible && focus) Qt.callLater(deviceRow.handOn, activeFocus)
                        }
                        SettingsTextButton {
                            id: pairButton
                            objectName: "pairButton"
                            visible: !controller.pairing && !controller.paired
                            text: "Pair"
                            onClicked: controller.pair()
                            onVisibleChanged: if (!visible && focus) Qt.callLater(deviceRow.handOn, activeFocus)
                        }

                        // "Pair" and "Unpair" give way to each other, or to the progress ring
                        // while a code is checked: the focus goes on to the button shown in
                        // their place, else to the bot's link; now, or when a dialog over it closes.
                        function handOn(wasActive) {
                            KeyGestures.passFocus(unpairButton.visible ? unpairButton : pairButton.visible ? pairButton : openBot,
                                                  wasActive)
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "waitingLine"
                        visible: text !== ""
                        text: controller.waitingLine
                        font.pixelSize: 13
                        color: Theme.kMuted
                    }
                    // Answers of an earlier pairing go nowhere until the user says where.
                    ColumnLayout {
                        objectName: "earlierAnswers"
                        Layout.fillWidth: true
                        visible: controller.earlierLine !== ""
                        spacing: 0
                        // Once the answers are sent or dropped, the focus goes on to the bot's
                        // link, now, or when the dialog asking first closes.
                        onVisibleChanged: {
                            if (!visible && (sendEarlier.focus || discardEarlier.focus))
                                KeyGestures.passFocus(openBot, sendEarlier.activeFocus || discardEarlier.activeFocus)
                        }
                        Muted {
                            objectName: "earlierLine"
                            text: controller.earlierLine
                            font.pixelSize: 13
                        }
                        Flow {
                            Layout.fillWidth: true
                            SettingsTextButton {
                                id: sendEarlier
                                objectName: "sendEarlierButton"
                                leftPadding: 0
                                text: "Send them to this account"
                                onClicked: controller.sendEarlierAnswers()
                            }
                            SettingsTextButton {
                                id: discardEarlier
                                objectName: "discardEarlierButton"
                                text: "Discard them"
                                tint: Theme.kRed
                                onClicked: discardDialog.open()
                            }
                        }
                    }
                    SettingsTextButton {
                        id: openBot
                        objectName: "openBotButton"
                        leftPadding: 0
                        text: "Open the bot"
                        glyph: Icons.chatBubble
                        tint: Theme.kMuted
                        onClicked: controller.openBot()
                    }
                }
            }

            Section {
                caption: "Reminders"
                ColumnLayout {
                    width: parent.width
                    spacing: 0
                    SettingsSwitch {
                        objectName: "notifySwitch"
                        Layout.fillWidth: true
                        label: "A card now and then"
                        line: "Scheduled on this device — works offline, ignores Telegram"
                        on: controller.notify
                        onFlipped: controller.setNotify(!controller.notify)
                    }
                    ColumnLayout {
                        objectName: "reminderPickers"
                        Layout.fillWidth: true
                        visible: controller.notify
                        spacing: 8
                        Divider {}
                        SettingsRowPicker {
                            objectName: "intervalPicker"
                            Layout.fillWidth: true
                            label: "Every"
                            value: controller.intervalText
                            options: controller.intervalOptions
                            onChosen: option => controller.chooseInterval(option)
                        }
                        SettingsRowPicker {
                            objectName: "startPicker"
                            Layout.fillWidth: true
                            label: "From"
                            value: controller.startText
                            options: controller.startOptions
                            onChosen: option => controller.chooseStartHour(option)
                        }
                        SettingsRowPicker {
                            objectName: "endPicker"
                            Layout.fillWidth: true
                            label: "Until"
                            value: controller.endText
                            options: controller.endOptions
                            onChosen: option => controller.chooseEndHour(option)
                        }
                        RowLayout {
                            spacing: 8
                            Icon { glyph: Icons.schedule; size: 16; tint: Theme.kMuted }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "queuedLine"
                                text: controller.queuedLine
                                font.pixelSize: 13
                                color: Theme.kMuted
                            }
                        }
                    }
                }
            }

            Section {
                caption: "Study"
                ColumnLayout {
                    width: parent.width
                    spacing: 0
                    SettingsSwitch {
                        objectName: "quizSwitch"
                        Layout.fillWidth: true
                        label: "Four options"
                        line: controller.quizLine
                        on: controller.quizMode
                        onFlipped: controller.setQuizMode(!controller.quizMode)
                    }
                    Divider {}
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        Text {
                            Layout.fillWidth: true
                            text: "Courses"
                            font.pixelSize: 15
                            color: Theme.kText
                        }
                        Repeater {
                            id: courseChips
                            // The list read once per change; the chips made by count, so that a
                            // change of selection keeps them and the focus on them.
                            readonly property var chips: controller.courseChips
                            model: chips.length
                            AbstractButton {
                                id: chip
                                required property int index
                                readonly property var course: courseChips.chips[index] ?? ({ code: "", name: "", selected: false })
                                objectName: "courseChip_" + course.code
                                focusPolicy: Qt.TabFocus
                                checkable: false
                                checked: course.selected
                                padding: 0
                                implicitWidth: chipLabel.implicitWidth + 20
                                implicitHeight: chipLabel.implicitHeight + 10
                                Accessible.role: Accessible.CheckBox
                                Accessible.checkable: true
                                Accessible.checked: course.selected
                                Accessible.name: course.name
                                contentItem: Text {
                                    id: chipLabel
                                    text: chip.course.name
                                    font.pixelSize: 12
                                    font.weight: 600
                                    color: chip.course.selected ? Theme.kAccent : Theme.kMuted
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                }
                                background: FocusRing {
                                    radius: 8
                                    color: chip.course.selected
                                           ? Qt.rgba(Theme.kAccent.r, Theme.kAccent.g, Theme.kAccent.b, 0.15)
                                           : Theme.kPanel2
                                    edge: chip.course.selected ? Theme.kAccent : Theme.kBorder
                                    edgeWidth: 1
                                    focused: chip.visualFocus
                                }
                                onClicked: controller.toggleCourse(course.code)
                            }
                        }
                    }
                }
            }

            Section {
                caption: "Offline"
                ColumnLayout {
                    width: parent.width
                    spacing: 0
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text { text: "Deck"; font.pixelSize: 15; color: Theme.kText }
                            Muted { objectName: "deckLine"; text: controller.deckLine }
                        }
                        SettingsTextButton {
                            objectName: "syncButton"
                            text: "Sync"
                            enabled: !controller.syncing
                            onClicked: controller.sync()
                        }
                    }
                    Divider {}
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text { text: "Audio cache"; font.pixelSize: 15; color: Theme.kText }
                            Muted { objectName: "audioCacheLine"; text: controller.audioCacheText }
                        }
                        SettingsTextButton {
                            objectName: "clearAudioButton"
                            text: "Clear"
                            tint: Theme.kMuted
                            Accessible.name: "Clear the audio cache"
                            onClicked: controller.clearAudioCache()
                        }
                    }
                    Divider {}
                    Text {
                        textFormat: Text.PlainText
                        text: L10n.t("Offline dictionaries", L10n.ui)
                        font.pixelSize: 15
                        color: Theme.kText
                    }
                    Muted {
                        Layout.bottomMargin: 8
                        text: L10n.t("Downloaded packs answer even with no connection.", L10n.ui)
                    }
                    Repeater {
                        id: packRows
                        // The list read once per change; the rows made by count, so that a new list
                        // at each step of a download keeps them and the focus.
                        readonly property var rows: controller.packs
                        model: rows.length
                        SettingsPackRow {
                            required property int index
                            objectName: "packRow_" + pack.id
                            Layout.fillWidth: true
                            Layout.topMargin: 6
                            pack: packRows.rows[index] ?? ({ id: "", title: "", installed: false, line: "", downloading: false, percent: 0 })
                            onDownload: controller.downloadPack(pack.id)
                            onRemove: controller.deletePack(pack.id)
                        }
                    }
                }
            }

            Section {
                caption: L10n.t("Language", L10n.ui)
                SettingsRowPicker {
                    objectName: "languagePicker"
                    width: parent.width
                    label: L10n.t("Interface & translations", L10n.ui)
                    value: controller.languageText
                    options: controller.languageOptions
                    onChosen: option => controller.chooseLanguage(option)
                }
            }

            Section {
                caption: "Appearance"
                SettingsSwitch {
                    objectName: "lightSwitch"
                    width: parent.width
                    label: "Light theme"
                    on: Theme.isLight
                    onFlipped: Theme.toggleTheme()
                }
            }

            Muted {
                Layout.topMargin: 20
                text: "European Portuguese only. No subscriptions, no ads, no streaks.\nVoice practice lives in the bot: send /talk."
            }
        }
    }

    LazyPopup {
        id: pairDialog
        sourceComponent: PairDialog {
            openerShown: page.visible
            onDone: controller.pairDialogClosed()
        }
    }
}
