import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// The reader over the shell: a pasted or photographed Portuguese text, read word by word. Back,
// Esc or Alt+← close it; Tab in the body walks the marked words and Enter opens one.
Rectangle {
    id: screen
    objectName: "readPage"
    property alias controller: controller

    color: Theme.kBg

    ReadPageController {
        id: controller
        objectName: "readController"
    }

    function close() {
        if (screen.StackView.view)
            screen.StackView.view.pop()
    }

    // The keys work from the start of the push, not only once it has slid in.
    readonly property bool active: !screen.StackView.view || screen.StackView.status === StackView.Active
                                   || screen.StackView.status === StackView.Activating
    StackView.onActivated: input.forceActiveFocus()

    Shortcut {
        sequences: [StandardKey.Back, "Esc"]
        enabled: screen.active && !controller.sheetOpen
        onActivated: screen.close()
    }
    // The body's text area takes Esc before the shortcut sees it; it passes it on to here.
    Keys.onEscapePressed: screen.close()

    RowLayout {
        id: topBar
        x: (parent.width - width) / 2
        y: Metrics.pageTop
        width: Metrics.contentWidth(parent.width)
        spacing: 10
        ToolButton {
            objectName: "backButton"
            focusPolicy: Qt.TabFocus
            contentItem: Icon { glyph: Icons.arrowBack; tint: Theme.kText }
            Accessible.name: "Back"
            ToolTip.visible: hovered || visualFocus
            ToolTip.delay: 600
            ToolTip.text: "Back (Esc)"
            onClicked: screen.close()
            FocusOutline {}
        }
        LogoMark { size: 26 }
        Text {
            Layout.fillWidth: true
            text: "Reader"
            color: Theme.kText
            font.pixelSize: 20
            font.weight: 700
        }
    }

    KeyboardScroll { flickable: scroller }

    Flickable {
        id: scroller
        objectName: "readScroller"
        anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: parent.bottom; topMargin: 8 }
        contentHeight: content.implicitHeight + 2 * Metrics.pageSide
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        // Keeps a stretch of the content, given in content coordinates, in view.
        function reveal(top, bottom) {
            if (top < contentY)
                contentY = Math.max(0, top - 16)
            else if (bottom > contentY + height)
                contentY = Math.min(contentHeight - height, bottom - height + 16)
        }

        ColumnLayout {
            id: content
            x: (scroller.width - width) / 2
            y: Metrics.pageSide / 2
            width: Metrics.contentWidth(scroller.width)
            spacing: 12

            Text {
                Layout.fillWidth: true
                text: "Paste real Portuguese — a notice from your building, a letter, an article. Every word gets a gloss, and the ones you already know stop standing out."
                color: Theme.kMuted
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }

            Panel {
                Layout.fillWidth: true
                implicitHeight: inputColumn.implicitHeight + 2 * padding

                ColumnLayout {
                    id: inputColumn
                    width: parent.width
                    spacing: 8

                    ScrollView {
                        id: inputScroll
                        Layout.fillWidth: true
                        readonly property real line: input.font.pixelSize * 1.45
                        Layout.preferredHeight: Math.min(Math.max(input.implicitHeight, 4 * line + 16), 8 * line + 16)

                        TextArea {
                            id: input
                            objectName: "readInput"
                            placeholderText: "Cole aqui um texto em português…"
                            Accessible.name: "Text to read"
                            wrapMode: TextEdit.Wrap
                            font.pixelSize: 15
                            text: controller.input
                            // A paste past the limit keeps only its start.
                            onTextChanged: {
                                if (length > controller.maxLength)
                                    remove(controller.maxLength, length)
                                if (text !== controller.input)
                                    controller.input = text
                            }
                            Keys.onPressed: event => {
                                if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                                        && (event.modifiers & Qt.ControlModifier)) {
                                    controller.run()
                                    event.accepted = true
                                }
                            }
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 4

                        PhotoButton {
                            objectName: "readCamera"
                            glyph: Icons.photoCamera
                            tip: "Photograph a notice"
                            onClicked: controller.fromPhoto(true)
                        }
                        PhotoButton {
                            objectName: "readPicture"
                            glyph: Icons.image
                            tip: "Read text from a picture"
                            onClicked: controller.fromPhoto(false)
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "readCounter"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignRight
                            rightPadding: 8
                            text: controller.input.length + " / " + controller.maxLength
                            color: controller.input.length >= controller.maxLength ? Theme.kWarn : Theme.kMuted
                            font.pixelSize: 12
                        }
                        FilledButton {
                            objectName: "readIt"
                            enabled: !controller.busy
                            text: controller.busy ? "" : "Read it"
                            Accessible.name: "Read it"
                            leftPadding: 22
                            rightPadding: 22
                            onClicked: controller.run()
                            BusyIndicator {
                                anchors.centerIn: parent
                                width: 22
                                height: 22
                                running: controller.busy
                                visible: controller.busy
                            }
                        }
                    }
                }
            }

            Panel {
                objectName: "readError"
                Layout.fillWidth: true
                visible: controller.error !== ""
                fill: Qt.rgba(Theme.kWarn.r, Theme.kWarn.g, Theme.kWarn.b, 0.14)
                border.color: Theme.kWarn
                implicitHeight: errorText.implicitHeight + 2 * padding
                Text {
                    id: errorText
                    textFormat: Text.PlainText
                    objectName: "readErrorText"
                    width: parent.width
                    text: controller.error
                    color: Theme.kWarn
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
            }

            ReadLegend {
                Layout.fillWidth: true
                visible: controller.hasResult
                controller: controller
            }

            Panel {
                objectName: "readBodyPanel"
                Layout.fillWidth: true
                visible: controller.hasResult
                implicitHeight: body.implicitHeight + 2 * padding
                ReadBody {
                    id: body
                    width: parent.width
                    controller: controller
                    onCurrentRectChanged: {
                        const at = body.mapToItem(content, 0, body.currentRect.y)
                        scroller.reveal(at.y, at.y + body.currentRect.height)
                    }
                }
            }
        }
    }

    ReadWordSheet { controller: controller }

    component PhotoButton: ToolButton {
        id: photo
        property string glyph
        property string tip
        focusPolicy: Qt.TabFocus
        enabled: !controller.busy
        contentItem: Icon { glyph: photo.glyph; tint: photo.enabled ? Theme.kText : Theme.kMuted }
        Accessible.name: tip
        ToolTip.visible: hovered || visualFocus
        ToolTip.delay: 600
        ToolTip.text: tip
        background: FocusRing {
            radius: 8
            color: "transparent"
            focused: photo.visualFocus
        }
    }
}
