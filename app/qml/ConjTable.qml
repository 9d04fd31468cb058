import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// One tense of a verb in a panel: its time line, its name and a row per form, each form after
// its person's pronoun (none past the fifth row).
Item {
    id: table
    property string tenseKey
    property var forms: []

    implicitWidth: panel.implicitWidth
    implicitHeight: panel.implicitHeight + 14

    Panel {
        id: panel
        width: table.width
        height: implicitHeight
        padding: 12

        ColumnLayout {
            width: panel.width - 2 * panel.padding
            spacing: 0

            TenseLine {
                tenseKey: table.tenseKey
                Layout.fillWidth: true
            }
            Label {
                textFormat: Text.PlainText
                objectName: "conjTitle"
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                text: L10n.tenseName(table.tenseKey, Tenses.name(table.tenseKey), L10n.ui)
                font.pixelSize: 13
                font.weight: 600
                color: Theme.kAccent
                wrapMode: Text.Wrap
            }
            Repeater {
                model: table.forms
                RowLayout {
                    required property int index
                    required property var modelData
                    readonly property string pronoun: Tenses.pronoun(index)
                    objectName: "conjRow" + index
                    Layout.fillWidth: true
                    spacing: 0
                    Accessible.role: Accessible.StaticText
                    Accessible.name: (pronoun ? pronoun + " " : "") + modelData

                    Label {
                        textFormat: Text.PlainText
                        Layout.preferredWidth: 78
                        text: parent.pronoun
                        font.pixelSize: 13
                        color: Theme.kMuted
                        Accessible.ignored: true
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "conjForm"
                        Layout.fillWidth: true
                        text: parent.modelData
                        font.pixelSize: 15
                        font.weight: 500
                        color: Theme.kText
                        wrapMode: Text.Wrap
                        Accessible.ignored: true
                    }
                }
            }
        }
    }
}
