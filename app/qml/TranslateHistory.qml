import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// "Recent": the last translations, newest first; a row translates its text again.
ColumnLayout {
    id: view
    property TranslatePageController controller
    readonly property var history: controller ? controller.history : []

    visible: history.length > 0
    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        SectionLabel { caption: "Recent"; Layout.fillWidth: true }
        TranslateLink {
            objectName: "clearHistory"
            text: "Clear"
            Accessible.name: "Clear recent translations"
            onClicked: view.controller.clearHistory()
        }
    }
    Panel {
        Layout.fillWidth: true
        padding: 4
        implicitHeight: historyColumn.implicitHeight + 2 * padding
        ColumnLayout {
            id: historyColumn
            width: parent.width
            spacing: 0
            // The row opened moves to the top when its translation arrives; the focus goes with it.
            FocusFollow { rows: historyColumn }
            Repeater {
                model: view.history
                ItemDelegate {
                    id: row
                    required property var modelData
                    required property int index
                    readonly property string focusKey: modelData.src
                    objectName: "historyRow" + index
                    Layout.fillWidth: true
                    focusPolicy: Qt.TabFocus
                    padding: 10
                    Accessible.name: modelData.src + " — " + modelData.tr
                    onClicked: view.controller.openHistory(index)
                    background: FocusRing {
                        radius: 10
                        color: row.down ? Theme.kPanel2 : "transparent"
                        focused: row.visualFocus
                    }
                    contentItem: RowLayout {
                        spacing: 8
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: row.modelData.src
                                color: Theme.kText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: row.modelData.tr
                                font.pixelSize: 13
                                color: Theme.kMuted
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                        }
                        // Points back up into the input.
                        Icon { glyph: Icons.arrowBack; rotation: 45; size: 18 }
                    }
                }
            }
        }
    }
}
