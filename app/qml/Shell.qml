import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// The seven pages behind the bottom bar, the drawer, and the screens pushed over them.
Item {
    id: shell
    property alias controller: controller

    // The window has shown its first frame: the other pages may be made now.
    property bool framed: false
    // Turns true just after `framed`, so that the other pages' loaders are asynchronous by the
    // time they turn active; otherwise the six pages may be made at once, holding up the window.
    property bool othersWanted: false

    function openDrawer() { drawer.open() }
    // Shows a full page over the shell; it closes itself by popping the stack.
    function pushScreen(component, properties) { return screens.push(component, properties) }
    // Shows a card (as a page's controller hands it over) in the entry sheet.
    function showEntrySheet(card) { entrySheet.load().show(card) }
    function showReader() { screens.push(Qt.resolvedUrl("ReadPage.qml")) }

    ShellController {
        id: controller
        objectName: "shellController"
        // A shared text or a page's request shows its page: the screens, sheets and dialogs
        // over the pages close.
        onPageRequested: {
            if (screens.depth > 1)
                screens.pop(null)
            for (const popup of [drawer, howItWorks, entrySheet])
                if (popup.item)
                    popup.item.close()
        }
    }

    // The boot talks to the server: only once the window has shown its first frame.
    Connections {
        id: firstFrame
        target: shell.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            shell.framed = true
            shell.othersWanted = true
            controller.start()
        }
    }

    // One page of the bar. The page shown first is made with the shell; the others right after
    // the first frame, without holding up a frame, and then they stay alive side by side. Pages
    // are named by file, not by type, so that the types of pages not yet made are not even read
    // before the first frame.
    component PageSlot: Loader {
        property int page
        objectName: "pageSlot" + page
        active: shell.othersWanted || page === controller.currentIndex
        // A page still being made when it is chosen is finished at once: never shown half made.
        asynchronous: shell.framed && page !== controller.currentIndex

        Connections {
            target: item
            ignoreUnknownSignals: true
            function onEntryRequested(card) { shell.showEntrySheet(card) }
            function onReaderRequested() { shell.showReader() }
            function onScreenRequested(component, properties) { shell.pushScreen(component, properties) }
        }
    }

    StackView {
        id: screens
        objectName: "screens"
        anchors.fill: parent
        initialItem: tabs
    }

    Item {
        id: tabs

        StackLayout {
            id: pages
            objectName: "pages"
            anchors { left: parent.left; right: parent.right; top: parent.top; bottom: bar.top }
            currentIndex: controller.currentIndex

            PageSlot { page: 0; source: "CoachPage.qml" }
            PageSlot { page: 1; source: "CardPage.qml" }
            PageSlot { page: 2; source: "TranslatePage.qml" }
            PageSlot { page: 3; source: "DictionaryPage.qml" }
            PageSlot { page: 4; source: "VerbsPage.qml" }
            PageSlot { page: 5; source: "ProgressPage.qml" }
            PageSlot { page: 6; source: "SettingsPage.qml" }
        }

        BottomBar {
            id: bar
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            // Lifted over an on-screen keyboard, never below the window's edge.
            anchors.bottomMargin: Math.max(0, Qt.inputMethod.keyboardRectangle.height)
            Behavior on anchors.bottomMargin { NumberAnimation { duration: 120 } }
            currentIndex: controller.currentIndex
            onSelected: index => controller.currentIndex = index
        }
    }

    Repeater {
        model: 7
        Item {
            // Not under a screen pushed over the pages: it has its own way back.
            Shortcut {
                sequence: "Ctrl+" + (index + 1)
                enabled: screens.depth === 1
                onActivated: controller.currentIndex = index
            }
        }
    }

    // After the first frame, so that a swipe from the window's edge finds it.
    LazyPopup {
        id: drawer
        active: shell.framed
        asynchronous: true
        source: "AppDrawer.qml"
        onLoaded: item.parent = shell

        Connections {
            target: drawer.item
            function onReaderRequested() { shell.showReader() }
            function onHowItWorksRequested() { howItWorks.open() }
        }
    }

    LazyPopup {
        id: howItWorks
        source: "HowItWorks.qml"
    }

    LazyPopup {
        id: entrySheet
        source: "EntrySheet.qml"
    }
}
