import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tovira

// The "Verbs" page: the verb list with its search, and a typed form traced to its verb.
Item {
    id: page
    objectName: "verbsPage"
    property alias controller: controller

    // Asks the shell to show a page over itself.
    signal screenRequested(Component component, var properties)

    VerbsPageController {
        id: controller
        objectName: "verbsController"
        onOpened: detail => {
            search.focus = false
            page.screenRequested(detailScreen, { controller: detail })
        }
    }

    Component {
        id: detailScreen
        VerbDetailPage {}
    }

    // Typing goes to the search field whenever the tab is shown; a list that could not be
    // loaded is asked for again.
    onVisibleChanged: {
        // A verb that arrives after the user went to another tab is not pushed over it.
        if (!visible) {
            controller.dropShow()
            return
        }
        search.forceActiveFocus()
        if (controller.verbCount === 0)
            controller.loadVerbs()
    }
    Component.onCompleted: if (visible) search.forceActiveFocus()
    // A screen closed over the shell hands the focus back to the shell's container, not to the
    // page: the field takes it from there.
    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() {
            const item = page.Window.activeFocusItem
            if (!page.visible || !item || item === search)
                return
            if (KeyGestures.inside(page.parent, item))
                search.forceActiveFocus()
        }
    }

    ColumnLayout {
        x: (page.width - width) / 2
        y: Metrics.pageTop
        width: Metrics.contentWidth(page.width)
        height: page.height - Metrics.pageTop
        spacing: 0

        PageTitle {
            Layout.fillWidth: true
            title: L10n.t("Verbs", L10n.ui)

            Label {
                textFormat: Text.PlainText
                objectName: "verbCount"
                text: controller.verbCount
                font.pixelSize: 13
                color: Theme.kMuted
                Accessible.name: controller.verbCount + " verbs"
            }
        }

        Item { implicitHeight: 12 }

        TextField {
            id: search
            objectName: "verbSearch"
            Layout.fillWidth: true
            placeholderText: "falar, pôr, abrandar…"
            leftPadding: 40
            topPadding: 10
            bottomPadding: 10
            inputMethodHints: Qt.ImhNoPredictiveText
            EnterKey.type: Qt.EnterKeySearch
            Accessible.name: L10n.t("Verbs", L10n.ui)
            text: controller.query
            onTextEdited: controller.query = text
            onAccepted: controller.submit()
            Keys.onUpPressed: controller.moveCurrent(-1)
            Keys.onDownPressed: controller.moveCurrent(1)

            Icon {
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                glyph: Icons.search
                size: 20
                tint: Theme.kMuted
            }
        }

        BusyIndicator {
            objectName: "verbSpinner"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            visible: controller.busy
            running: visible
            Material.accent: Theme.kAccent
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: list
                objectName: "verbList"
                anchors.fill: parent
                clip: true
                model: controller.rows
                currentIndex: controller.current
                onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                delegate: VerbRow {
                    required property int index
                    required property var modelData
                    width: list.width
                    rowIndex: index
                    entry: modelData
                    chosen: index === controller.current
                    onActivated: controller.show(modelData.verb)
                }
            }

            Label {
                textFormat: Text.PlainText
                objectName: "noVerbMatches"
                anchors.centerIn: parent
                visible: controller.rows.length === 0
                text: L10n.t("No verb matches.", L10n.ui)
                color: Theme.kMuted
                font.pixelSize: 14
            }
        }
    }
}
