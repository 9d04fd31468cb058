import QtQuick
import Tovira

// The analysed text as one selectable text document that the controller fills and marks. A
// click on a marked word, or Enter on the word Tab reached, opens its sheet.
TextEdit {
    id: body
    objectName: "readBody"
    property ReadPageController controller: null
    // Where the keyboard's word is, in the body's coordinates (empty when none).
    readonly property rect currentRect: controller && controller.currentStart >= 0 && length > 0
                                        ? positionToRectangle(controller.currentStart) : Qt.rect(0, 0, 0, 0)

    readOnly: true
    selectByMouse: true
    activeFocusOnTab: true
    wrapMode: TextEdit.Wrap
    textFormat: TextEdit.PlainText
    font.pixelSize: 18
    color: Theme.kText
    selectionColor: Theme.kAccent
    selectedTextColor: Theme.kBg

    Accessible.role: Accessible.StaticText
    Accessible.name: "Text read word by word"
    // The keyboard's word and its standing, so the marks are not told by colour alone.
    readonly property string spokenWord: controller ? controller.currentDescription : ""
    Accessible.description: spokenWord

    onControllerChanged: if (controller) controller.attachBody(body.textDocument)
    Component.onCompleted: if (controller) controller.attachBody(body.textDocument)

    // Tab enters at the first marked word, walks them in order, and leaves after the last.
    onActiveFocusChanged: if (activeFocus && controller && controller.currentWord < 0) controller.nextWord()
    Keys.enabled: controller !== null
    Keys.onTabPressed: event => { event.accepted = controller.nextWord() }
    Keys.onBacktabPressed: event => { event.accepted = controller.previousWord() }
    Keys.onReturnPressed: controller.openCurrent()
    Keys.onEnterPressed: controller.openCurrent()

    TapHandler {
        enabled: body.controller !== null
        onTapped: eventPoint => {
            const span = body.controller.spanAt(body.positionAt(eventPoint.position.x, eventPoint.position.y))
            if (span >= 0)
                body.controller.openWord(span)
        }
    }
    HoverHandler {
        id: hover
        cursorShape: body.controller && body.controller.spanAt(body.positionAt(hover.point.position.x, hover.point.position.y)) >= 0
                     ? Qt.PointingHandCursor : Qt.IBeamCursor
    }
}
