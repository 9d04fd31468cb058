import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tovira

// The "Dictionary" page: the deck narrowed and ranked against the search text, and the server's
// word list when the deck has nothing.
Item {
    id: page
    objectName: "dictionaryPage"
    property alias controller: controller
    // A card (as the controller hands it over) to show in the entry sheet.
    signal entryRequested(var card)

    DictionaryPageController {
        id: controller
        objectName: "dictionaryController"
        shown: page.visible
        onEntryRequested: card => page.entryRequested(card)
        onQueryChanged: {
            if (search.text !== query)
                search.text = query
            // A new ranking starts from its first row, not the place the last one left current.
            list.currentIndex = 0
        }
    }

    function focusSearch() {
        search.forceActiveFocus()
        search.selectAll()
    }

    Shortcut {
        sequence: StandardKey.Find
        enabled: page.visible
        onActivated: page.focusSearch()
    }
    Shortcut {
        sequence: "/"
        enabled: page.visible && !search.activeFocus
        onActivated: page.focusSearch()
    }
    KeyboardScroll { flickable: list }

    // Tapping outside the field takes the keyboard focus from it.
    MouseArea {
        anchors.fill: parent
        onPressed: mouse => { page.forceActiveFocus(); mouse.accepted = false }
    }

    ColumnLayout {
        id: content
        x: (parent.width - width) / 2
        y: Metrics.pageTop
        width: Metrics.contentWidth(parent.width)
        height: parent.height - Metrics.pageTop
        spacing: 12

        PageTitle {
            Layout.fillWidth: true
            title: L10n.t("Dictionary", L10n.ui)

            Text {
                textFormat: Text.PlainText
                objectName: "cardCount"
                text: controller.cardCount + " " + L10n.t("cards", L10n.ui)
                font.pixelSize: 13
                color: Theme.kMuted
                rightPadding: 8
            }
            Row {
                visible: controller.courses.length >= 2
                spacing: 6
                Repeater {
                    model: controller.courses
                    CourseChip {
                        required property string modelData
                        objectName: "dictCourseChip_" + modelData
                        code: modelData
                        current: modelData === controller.course
                        onClicked: controller.selectCourse(modelData)
                    }
                }
            }
        }

        TextField {
            id: search
            objectName: "dictionarySearch"
            Layout.fillWidth: true
            placeholderText: "Search word, meaning or tag"
            Accessible.name: "Search word, meaning or tag"
            leftPadding: 40
            rightPadding: clearButton.visible ? 40 : 12
            onTextEdited: controller.query = text
            Keys.onDownPressed: {
                if (list.count > 0) {
                    list.currentIndex = Math.max(0, list.currentIndex)
                    list.forceActiveFocus()
                } else {
                    emptyState.focusFirst()
                }
            }
            Keys.onReturnPressed: {
                if (list.count > 0)
                    controller.openCard(Math.max(0, list.currentIndex))
                else
                    emptyState.openFirst()
            }
            Keys.onEscapePressed: event => { event.accepted = text !== ""; controller.clearQuery() }
            Icon {
                anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
                glyph: Icons.search
                size: 20
            }
            ToolButton {
                id: clearButton
                objectName: "clearSearch"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                visible: controller.query !== ""
                focusPolicy: Qt.TabFocus
                Accessible.name: "Clear"
                ToolTip.visible: hovered || visualFocus
                ToolTip.delay: 600
                ToolTip.text: "Clear"
                contentItem: Icon { glyph: Icons.close; size: 18 }
                onClicked: controller.clearQuery()
                FocusOutline {}
            }
        }

        ChipRow {
            objectName: "unitChips"
            Layout.fillWidth: true
            implicitHeight: 34
            spacing: 6
            model: [""].concat(controller.units)
            delegate: DictionaryChip {
                required property string modelData
                objectName: "unitChip_" + (modelData === "" ? "all" : modelData)
                text: modelData === "" ? "All" : modelData
                selected: modelData === controller.unitFilter
                onClicked: controller.selectUnit(modelData)
            }
        }

        ChipRow {
            objectName: "tagChips"
            Layout.fillWidth: true
            implicitHeight: 34
            visible: controller.tags.length > 0
            spacing: 6
            header: Row {
                DictionaryChip {
                    objectName: "favouritesChip"
                    visible: controller.favouriteCount > 0
                    text: "★ " + controller.favouriteCount
                    Accessible.name: "Favourites only"
                    selected: controller.favouritesOnly
                    selectedColour: Theme.kAccent2
                    onClicked: controller.toggleFavouritesOnly()
                }
                Item { width: controller.favouriteCount > 0 ? 6 : 0; height: 1 }
            }
            model: controller.tags
            delegate: DictionaryChip {
                required property string modelData
                objectName: "tagChip_" + modelData
                text: "#" + modelData
                selected: modelData === controller.tagFilter
                selectedColour: Theme.kAccent2
                onClicked: controller.selectTag(modelData)
            }
        }

        ColumnLayout {
            objectName: "recentStrip"
            Layout.fillWidth: true
            visible: controller.recent.length > 0
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                SectionLabel { caption: "Recently opened"; bottomPadding: 0; Layout.fillWidth: true }
                Button {
                    objectName: "clearRecent"
                    flat: true
                    font.capitalization: Font.MixedCase
                    focusPolicy: Qt.TabFocus
                    text: "Clear"
                    Accessible.name: "Clear recently opened"
                    topInset: 0
                    bottomInset: 0
                    Material.foreground: Theme.kAccent
                    onClicked: controller.clearRecent()
                    FocusOutline {}
                }
            }
            ChipRow {
                Layout.fillWidth: true
                implicitHeight: 58
                spacing: 8
                model: controller.recent
                delegate: AbstractButton {
                    id: small
                    required property var modelData
                    objectName: "recent_" + modelData.id
                    width: 150
                    height: 58
                    focusPolicy: Qt.TabFocus
                    Accessible.name: modelData.term
                    background: FocusRing {
                        radius: 10
                        color: Theme.kPanel
                        focused: small.visualFocus
                        edge: Theme.kBorder
                        edgeWidth: 1
                    }
                    contentItem: Column {
                        padding: 10
                        spacing: 2
                        Text {
                            textFormat: Text.PlainText
                            width: small.width - 20
                            text: small.modelData.term
                            font.bold: true
                            color: Theme.kText
                            elide: Text.ElideRight
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: small.width - 20
                            text: small.modelData.line
                            font.pixelSize: 12
                            color: Theme.kMuted
                            elide: Text.ElideRight
                        }
                    }
                    onClicked: controller.openRecent(modelData.id)
                }
            }
        }

        ListView {
            id: list
            objectName: "cardList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: controller.emptyState === ""
            model: controller.cards
            spacing: 8
            clip: true
            activeFocusOnTab: true
            keyNavigationEnabled: true
            highlightFollowsCurrentItem: false
            Accessible.name: "Cards"
            ScrollBar.vertical: ScrollBar {}
            Keys.onReturnPressed: controller.openCard(currentIndex)
            Keys.onEnterPressed: controller.openCard(currentIndex)
            Keys.onUpPressed: event => {
                if (currentIndex <= 0) search.forceActiveFocus()
                else decrementCurrentIndex()
            }
            delegate: DictionaryCardRow {
                required property int index
                required property var model
                objectName: "cardRow" + index
                term: model.term
                gloss: model.gloss
                hasEntry: model.hasEntry
                hasAudio: model.hasAudio
                width: ListView.view.width
                current: list.activeFocus && list.currentIndex === index
                onClicked: {
                    list.currentIndex = index
                    controller.openCard(index)
                }
                onListen: controller.playAudio(index)
            }
        }

        DictionaryEmptyState {
            id: emptyState
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: controller.emptyState !== ""
            controller: controller
        }
    }
}
