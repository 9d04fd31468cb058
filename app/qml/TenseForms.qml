import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// One tense on the verb page: its name, what it is for, its time line and its forms, each with
// a speaker (a tap speaks the form, a long press speaks it slowly).
ColumnLayout {
    id: tenseForms
    // {key, title, description, rows: [{pronoun, form}]}
    property var tense: ({ key: "", title: "", description: "", rows: [] })
    signal speak(string form, bool slow)

    objectName: "tense_" + tense.key
    spacing: 2

    Label {
        textFormat: Text.PlainText
        objectName: "tenseTitle"
        Layout.fillWidth: true
        text: tenseForms.tense.title
        color: Theme.kAccent
        font.pixelSize: 15
        font.weight: 600
        wrapMode: Text.Wrap
    }
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: tenseForms.tense.description
        color: Theme.kMuted
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }
    TenseLine {
        Layout.fillWidth: true
        tenseKey: tenseForms.tense.key
    }
    Panel {
        Layout.fillWidth: true
        Layout.topMargin: 4
        padding: 12
        implicitHeight: rows.implicitHeight + 2 * padding

        ColumnLayout {
            id: rows
            width: parent.width
            spacing: 0
            Repeater {
                model: tenseForms.tense.rows
                RowLayout {
                    required property int index
                    required property var modelData
                    objectName: "formRow" + index
                    Layout.fillWidth: true
                    spacing: 0
                    Accessible.role: Accessible.StaticText
                    Accessible.name: (modelData.pronoun ? modelData.pronoun + " " : "") + modelData.form

                    Label {
                        textFormat: Text.PlainText
                        Layout.preferredWidth: 76
                        text: modelData.pronoun
                        color: Theme.kMuted
                        font.pixelSize: 14
                        Accessible.ignored: true
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "formText"
                        Layout.fillWidth: true
                        text: modelData.form
                        color: Theme.kText
                        font.pixelSize: 16
                        wrapMode: Text.Wrap
                        Accessible.ignored: true
                    }
                    VerbSpeaker {
                        objectName: "formSpeaker"
                        phrase: modelData.form
                        visible: modelData.form !== ""
                        onSpeak: slow => tenseForms.speak(modelData.form, slow)
                    }
                }
            }
        }
    }
}
