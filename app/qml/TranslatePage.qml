import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// The "Translate" page: the input with its direction, then whatever there is to show (the
// error, dictionary hits and real examples, the phrasebook or the result) and the recent
// translations.
Item {
    id: page
    objectName: "translatePage"
    property alias controller: controller
    // A card (as the controller hands it over) to show in the entry sheet.
    signal entryRequested(var card)
    // "Longer text? Read it word by word instead".
    signal readerRequested

    TranslatePageController {
        id: controller
        objectName: "translateController"
        shown: page.visible
        onEntryRequested: card => page.entryRequested(card)
        onInputChanged: page.showInput()
    }

    // The field shows the controller's input when the page itself changed it; the user's own
    // typing goes the other way and is the only thing that starts the typing pause.
    property bool showingInput: false
    function showInput() {
        if (input.text === controller.input)
            return
        showingInput = true
        input.text = controller.input
        input.cursorPosition = input.length
        showingInput = false
    }

    function focusInput() {
        input.forceActiveFocus()
        input.selectAll()
    }

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: page.visible
        onActivated: controller.translateNow()
    }
    Shortcut {
        sequence: "Ctrl+Shift+S"
        enabled: page.visible
        onActivated: controller.swap()
    }
    Shortcut {
        sequence: "Ctrl+L"
        enabled: page.visible
        onActivated: page.focusInput()
    }

    // Named by file so that the start page does not read its type before the first frame.
    LazyPopup {
        id: photoSheet
        source: "TranslatePhotoSheet.qml"

        Connections {
            target: photoSheet.item
            function onChosen(camera) { controller.fromPhoto(camera) }
        }
    }

    KeyboardScroll { flickable: scroller }

    Flickable {
        id: scroller
        objectName: "translateScroller"
        anchors.fill: parent
        contentHeight: content.implicitHeight + Metrics.pageTop + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        // Dragging the page takes the keyboard from the field.
        onMovementStarted: page.forceActiveFocus()

        // Tapping outside the field takes the keyboard focus from it.
        MouseArea {
            width: scroller.width
            height: Math.max(scroller.height, scroller.contentHeight)
            onPressed: mouse => { page.forceActiveFocus(); mouse.accepted = false }
        }

        ColumnLayout {
            id: content
            x: (parent.width - width) / 2
            y: Metrics.pageTop
            width: Metrics.contentWidth(scroller.width)
            spacing: 12

            PageTitle {
                Layout.fillWidth: true
                title: "Translate"
            }

            Panel {
                Layout.fillWidth: true
                padding: 12
                implicitHeight: inputColumn.implicitHeight + 2 * padding
                ColumnLayout {
                    id: inputColumn
                    width: parent.width
                    spacing: 8

                    // Up to ten lines show; a longer text scrolls inside the field.
                    Item {
                        Layout.fillWidth: true
                        readonly property real lineHeight: fontMetrics.lineSpacing
                        Layout.preferredHeight: Math.min(Math.max(input.implicitHeight, 5 * lineHeight + input.topPadding + input.bottomPadding),
                                                         10 * lineHeight + input.topPadding + input.bottomPadding)
                        ScrollView {
                            id: inputScroll
                            objectName: "translateInputScroll"
                            anchors.fill: parent

                            TextArea {
                                id: input
                                objectName: "translateInput"
                                placeholderText: "Type Portuguese or English…"
                                Accessible.name: "Text to translate"
                                wrapMode: TextArea.Wrap
                                font.pixelSize: 16
                                rightPadding: clearInput.visible ? 40 : 12
                                background: null
                                onTextChanged: if (!page.showingInput) controller.onTyped(text)
                                // Enter translates; Shift+Enter starts a new line.
                                function submit(event) {
                                    event.accepted = !(event.modifiers & Qt.ShiftModifier)
                                    if (event.accepted)
                                        controller.translateNow()
                                }
                                Keys.onReturnPressed: event => submit(event)
                                Keys.onEnterPressed: event => submit(event)
                                Keys.onUpPressed: event => { event.accepted = controller.walkHistory(1) }
                                Keys.onDownPressed: event => { event.accepted = controller.walkHistory(-1) }
                                FontMetrics { id: fontMetrics; font: input.font }
                            }
                        }
                        TranslateIconButton {
                            id: clearInput
                            objectName: "clearInput"
                            anchors { right: parent.right; top: parent.top }
                            visible: input.text !== ""
                            glyph: Icons.close
                            tip: "Clear"
                            onClicked: { controller.clear(); input.forceActiveFocus() }
                        }
                    }

                    Item {
                        objectName: "photoPreview"
                        Layout.fillWidth: true
                        implicitHeight: 120
                        visible: controller.photo !== ""
                        Image {
                            id: photoImage
                            height: 120
                            width: Math.min(parent.width, sourceSize.height > 0 ? 120 * sourceSize.width / sourceSize.height : 120)
                            fillMode: Image.PreserveAspectFit
                            source: controller.photo !== "" ? "file://" + controller.photo : ""
                            asynchronous: true
                            Accessible.role: Accessible.Graphic
                            Accessible.name: "The photo being translated"
                        }
                        TranslateIconButton {
                            objectName: "removePhoto"
                            x: Math.max(0, photoImage.width - width)
                            glyph: Icons.close
                            tint: Theme.kText
                            tip: "Remove the photo"
                            onClicked: controller.removePhoto()
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        TranslateIconButton {
                            objectName: "photoButton"
                            glyph: Icons.photoCamera
                            tip: "Translate from a photo"
                            enabled: !controller.busy
                            onClicked: photoSheet.open()
                        }
                        TranslateLangChip {
                            objectName: "fromChip"
                            role: "From"
                            code: controller.fromLang
                            choices: controller.fromChoices
                            labelFor: { L10n.ui; return c => controller.chipLabel(c) }
                            onChosen: c => controller.chooseFrom(c)
                        }
                        TranslateIconButton {
                            objectName: "swapButton"
                            glyph: Icons.swapHorizontal
                            tip: "Swap"
                            enabled: controller.canSwap
                            onClicked: controller.swap()
                        }
                        TranslateLangChip {
                            objectName: "toChip"
                            role: "To"
                            code: controller.toLang
                            choices: controller.toChoices
                            labelFor: { L10n.ui; return c => controller.chipLabel(c) }
                            onChosen: c => controller.chooseTo(c)
                        }
                        Item { Layout.fillWidth: true }
                        FilledButton {
                            objectName: "translateButton"
                            text: "Translate"
                            enabled: !controller.busy
                            implicitHeight: 40
                            Accessible.name: controller.busy ? "Translating" : "Translate"
                            contentItem: Item {
                                implicitWidth: label.implicitWidth
                                implicitHeight: label.implicitHeight
                                Text {
                                    id: label
                                    anchors.centerIn: parent
                                    visible: !controller.busy
                                    text: "Translate"
                                    font.weight: 600
                                    color: Theme.kBg
                                }
                                BusyIndicator {
                                    objectName: "translateBusy"
                                    anchors.centerIn: parent
                                    width: 24
                                    height: 24
                                    running: controller.busy
                                    visible: running
                                }
                            }
                            onClicked: controller.translateNow()
                        }
                    }
                }
            }

            TranslateLink {
                objectName: "pasteLink"
                visible: !controller.hasResult && input.text === ""
                text: L10n.t("Paste and translate", L10n.ui)
                onClicked: controller.pasteAndTranslate()
            }

            TranslateLink {
                objectName: "readerLink"
                Layout.fillWidth: true
                text: "Longer text? Read it word by word instead"
                onClicked: page.readerRequested()
            }

            Panel {
                objectName: "errorLine"
                Layout.fillWidth: true
                visible: controller.error !== ""
                fill: Qt.rgba(Theme.kWarn.r, Theme.kWarn.g, Theme.kWarn.b, 0.15)
                border.color: Theme.kWarn
                implicitHeight: errorText.implicitHeight + 2 * padding
                Text {
                    id: errorText
                    textFormat: Text.PlainText
                    objectName: "errorText"
                    width: parent.width
                    text: controller.error
                    color: Theme.kText
                    wrapMode: Text.WordWrap
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
            }

            TranslateLookups {
                Layout.fillWidth: true
                controller: controller
            }

            Phrasebook {
                Layout.fillWidth: true
                controller: controller
                visible: !controller.hasResult && controller.error === "" && controller.phrases.length > 0
            }

            TranslateResult {
                objectName: "translateResult"
                Layout.fillWidth: true
                visible: controller.hasResult
                controller: controller
            }

            TranslateHistory {
                Layout.fillWidth: true
                controller: controller
            }
        }
    }
}
