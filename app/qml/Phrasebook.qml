import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// Today's phrases from the Portuguese deck, while the translate page has nothing else to show.
ColumnLayout {
    id: view
    objectName: "phrasebook"
    property TranslatePageController controller
    readonly property var phrases: controller ? controller.phrases : []

    visible: phrases.length > 0
    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        SectionLabel { caption: L10n.t("Phrasebook", L10n.ui); bottomPadding: 0; Layout.fillWidth: true }
        TranslateLink {
            objectName: "allPhrases"
            text: L10n.t("all phrases", L10n.ui)
            onClicked: view.controller.showAllPhrases()
        }
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: L10n.t("Phrases people actually say — tap one to see it in full.", L10n.ui)
        font.pixelSize: 13
        color: Theme.kMuted
        wrapMode: Text.WordWrap
    }
    Repeater {
        model: view.phrases
        PhraseCard {
            required property var modelData
            required property int index
            objectName: "phrase" + index
            Layout.fillWidth: true
            term: modelData.term
            line: modelData.line
            hasAudio: modelData.hasAudio
            onClicked: view.controller.openPhrase(index)
            onListen: view.controller.playPhrase(index)
        }
    }
}
