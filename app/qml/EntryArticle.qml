import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tovira

// The article part of the entry sheet: its sections in order, or why there is none yet.
ColumnLayout {
    id: article
    // The sheet hands its own; a view on its own shows an empty card.
    property EntryViewController controller: EntryViewController {}
    spacing: 14

    // No article (yet): the spinner, or the reason with "Retry".
    RowLayout {
        visible: !article.controller.hasArticle && article.controller.loading
        spacing: 8
        BusyIndicator { implicitWidth: 24; implicitHeight: 24; running: parent.visible; Material.accent: Theme.kAccent }
        Text { text: "Writing the article…"; color: Theme.kMuted }
    }
    ColumnLayout {
        visible: !article.controller.hasArticle && !article.controller.loading
        spacing: 6
        Text {
            textFormat: Text.PlainText
            objectName: "articleMessage"
            Layout.fillWidth: true
            text: article.controller.message !== "" ? article.controller.message : "No article for this card yet."
            color: Theme.kMuted
            wrapMode: Text.WordWrap
        }
        FlatTextButton {
            objectName: "articleRetry"
            focusPolicy: Qt.TabFocus
            text: "Retry"
            Accessible.name: text
            Material.foreground: Theme.kAccent
            onClicked: article.controller.retry()
        }
    }

    component Section: ColumnLayout {
        property string label
        default property alias body: inner.data
        Layout.fillWidth: true
        spacing: 0
        SectionLabel { caption: parent.label }
        ColumnLayout { id: inner; Layout.fillWidth: true; spacing: 6 }
    }

    Section {
        label: "Meanings"
        visible: article.controller.meanings.length > 0
        Repeater {
            model: article.controller.meanings
            ColumnLayout {
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: (index + 1) + ". " + modelData.text
                    color: Theme.kText
                    wrapMode: Text.WordWrap
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    visible: modelData.note !== ""
                    text: modelData.note
                    font.pixelSize: 13
                    color: Theme.kMuted
                    wrapMode: Text.WordWrap
                }
            }
        }
    }

    Section {
        label: "Synonyms"
        visible: article.controller.synonyms.length > 0
        Flow {
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: article.controller.synonyms
                EntryChip { required property string modelData; text: modelData }
            }
        }
    }

    Section {
        label: "Collocations"
        visible: article.controller.collocations.length > 0
        Repeater {
            model: article.controller.collocations
            Text {
                required property var modelData
                Layout.fillWidth: true
                textFormat: Text.StyledText
                text: "<b>" + escaped(modelData.t) + "</b>&nbsp;&nbsp;<font color='" + Theme.kMuted + "'>"
                      + escaped(modelData.trans) + "</font>"
                function escaped(s) { return s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;") }
                color: Theme.kText
                wrapMode: Text.WordWrap
            }
        }
    }

    Section {
        label: "Grammar"
        visible: article.controller.grammar !== ""
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: article.controller.grammar
            color: Theme.kText
            wrapMode: Text.WordWrap
        }
    }

    EntryConjugation {
        Layout.fillWidth: true
        visible: article.controller.hasArticle && (article.controller.hasConjugation || article.controller.conjTables.length > 0)
        controller: article.controller
    }

    Section {
        label: L10n.t("From real texts", L10n.ui)
        visible: article.controller.corpus.length > 0
        Repeater {
            model: article.controller.corpus
            ColumnLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: 2
                Text { textFormat: Text.PlainText; Layout.fillWidth: true; text: modelData.text; color: Theme.kText; wrapMode: Text.WordWrap }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    visible: modelData.tags !== ""
                    text: modelData.tags
                    font.pixelSize: 12
                    color: Theme.kWarn
                }
            }
        }
    }

    Section {
        label: "In literature"
        visible: article.controller.literature.length > 0
        Repeater {
            model: article.controller.literature
            RowLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: 10
                Rectangle { Layout.fillHeight: true; implicitWidth: 3; color: Theme.kAccent2 }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text { textFormat: Text.PlainText; Layout.fillWidth: true; text: modelData.text; font.italic: true; color: Theme.kText; wrapMode: Text.WordWrap }
                    Text { textFormat: Text.PlainText; Layout.fillWidth: true; text: modelData.src; font.pixelSize: 12; color: Theme.kMuted; wrapMode: Text.WordWrap }
                }
            }
        }
    }
}
