import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tovira

// What the dictionary page shows when no card is in view: a hint, a spinner, the word list's
// hits, or the way to a full look-up.
Item {
    id: empty
    objectName: "dictionaryEmpty"
    property DictionaryPageController controller
    readonly property string shown: controller ? controller.emptyState : ""

    // The search field's ↓ and Enter reach what shows here when the deck has no match: the
    // dictionary's hits, or the full look-up.
    function focusFirst() {
        if (shown === "suggestions" && hits.count > 0) {
            hits.currentIndex = Math.max(0, hits.currentIndex)
            hits.forceActiveFocus(Qt.TabFocusReason)
        } else if (shown === "notFound") {
            lookUp.forceActiveFocus(Qt.TabFocusReason)
        }
    }
    function openFirst() {
        if (shown === "suggestions" && hits.count > 0)
            controller.openSuggestion(Math.max(0, hits.currentIndex))
        else if (shown === "notFound")
            controller.lookUp(controller.lookupText)
    }

    Text {
        textFormat: Text.PlainText
        objectName: "emptyMessage"
        anchors.centerIn: parent
        width: parent.width - 32
        visible: empty.shown === "unsynced" || empty.shown === "nothing"
        text: empty.shown === "unsynced" ? L10n.t("Deck not synced yet — pull to refresh on Cards.", L10n.ui)
                                          : L10n.t("Nothing matches.", L10n.ui)
        color: Theme.kMuted
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    BusyIndicator {
        objectName: "dictionarySpinner"
        anchors.centerIn: parent
        visible: empty.shown === "busy" || empty.shown === "searching"
        running: visible
        Material.accent: Theme.kAccent
    }

    ColumnLayout {
        objectName: "notFound"
        anchors.centerIn: parent
        width: parent.width - 32
        visible: empty.shown === "notFound"
        spacing: 12
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: L10n.t("Not in the deck or the dictionary.", L10n.ui)
            color: Theme.kMuted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        Button {
            id: lookUp
            objectName: "lookUpButton"
            Layout.alignment: Qt.AlignHCenter
            font.capitalization: Font.MixedCase
            focusPolicy: Qt.TabFocus
            text: "Look up «" + (empty.controller ? empty.controller.lookupText : "") + "»"
            Accessible.name: text
            flat: true
            Material.foreground: Theme.kAccent
            contentItem: Row {
                spacing: 6
                Icon { glyph: Icons.search; size: 18; tint: Theme.kAccent; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Look up «" + (empty.controller ? empty.controller.lookupText : "") + "»"
                    color: Theme.kAccent
                    font.weight: 600
                }
            }
            background: FocusRing {
                radius: 10
                color: "transparent"
                focused: parent.visualFocus
                edge: Theme.kAccent
                edgeWidth: 1
            }
            onClicked: empty.controller.lookUp(empty.controller.lookupText)
        }
    }

    ListView {
        id: hits
        objectName: "suggestionList"
        anchors.fill: parent
        visible: empty.shown === "suggestions"
        clip: true
        activeFocusOnTab: true
        keyNavigationEnabled: true
        Accessible.role: Accessible.List
        Accessible.name: L10n.t("Not taught by the deck — found in the dictionary:", L10n.ui)
        model: empty.controller ? empty.controller.suggestions : []
        Keys.onReturnPressed: empty.controller.openSuggestion(currentIndex)
        Keys.onEnterPressed: empty.controller.openSuggestion(currentIndex)
        ScrollBar.vertical: ScrollBar {}
        header: Column {
            width: ListView.view.width
            Row {
                spacing: 8
                topPadding: 8
                bottomPadding: 10
                Text {
                    textFormat: Text.PlainText
                    text: L10n.t("Not taught by the deck — found in the dictionary:", L10n.ui)
                    color: Theme.kMuted
                    font.pixelSize: 13
                }
                Rectangle {
                    objectName: "offlineBadge"
                    visible: empty.controller && empty.controller.offline
                    width: badgeText.implicitWidth + 12
                    height: badgeText.implicitHeight + 4
                    radius: 6
                    color: Qt.rgba(Theme.kAccent.r, Theme.kAccent.g, Theme.kAccent.b, 0.15)
                    Text {
                        id: badgeText
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: "📴 " + L10n.t("offline", L10n.ui)
                        font.pixelSize: 11
                        color: Theme.kAccent
                    }
                }
            }
            Rectangle { width: parent.width; height: 1; color: Theme.kBorder }
        }
        delegate: ItemDelegate {
            id: hit
            required property int index
            required property var modelData
            objectName: "suggestion" + index
            width: ListView.view.width
            focusPolicy: Qt.NoFocus
            Accessible.name: modelData.term
            background: Rectangle {
                color: hit.ListView.isCurrentItem && hits.activeFocus ? Theme.kPanel2 : "transparent"
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.kBorder }
            }
            contentItem: Column {
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    width: hit.availableWidth
                    text: hit.modelData.term
                          + (hit.modelData.gender !== "" ? "  (" + hit.modelData.gender + ")" : "")
                          + (hit.modelData.pos !== "" ? "  " + hit.modelData.pos : "")
                    color: Theme.kText
                    font.bold: true
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    width: hit.availableWidth
                    text: hit.modelData.line
                    color: Theme.kMuted
                    font.pixelSize: 13
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            onClicked: empty.controller.openSuggestion(index)
        }
    }
}
