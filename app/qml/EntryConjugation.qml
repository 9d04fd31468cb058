import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// The verb's forms in the entry sheet: participle and gerund, the Past / Present / Future
// chooser and the tables of the chosen group; or the article's own tables when no conjugation
// came.
ColumnLayout {
    id: conjugation
    // The sheet hands its own; a view on its own shows an empty card.
    property EntryViewController controller: EntryViewController {}
    spacing: 8

    SectionLabel { caption: "Conjugation"; bottomPadding: 0 }

    Text {
        textFormat: Text.PlainText
        objectName: "participleLine"
        Layout.fillWidth: true
        visible: conjugation.controller.hasConjugation
        text: conjugation.controller.participleLine
        font.pixelSize: 13
        color: Theme.kMuted
        wrapMode: Text.WordWrap
    }

    Row {
        visible: conjugation.controller.hasConjugation
        spacing: 6
        Repeater {
            model: conjugation.controller.tenseGroups
            DictionaryChip {
                required property string modelData
                objectName: "tenseGroup_" + modelData
                text: modelData
                selected: modelData === conjugation.controller.tenseGroup
                onClicked: conjugation.controller.selectTenseGroup(modelData)
            }
        }
    }

    Repeater {
        model: conjugation.controller.conjTables
        ConjTable {
            required property var modelData
            Layout.fillWidth: true
            tenseKey: modelData.key
            forms: modelData.forms
        }
    }
}
