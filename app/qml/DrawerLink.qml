import QtQuick
import Tovira
import QtQuick.Controls
import QtQuick.Layouts

// One row of the drawer: icon, title and subtitle; runs its action when tapped.
ItemDelegate {
    id: link
    property string glyph
    property string title
    property string subtitle

    Layout.fillWidth: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: title
    leftPadding: 20
    rightPadding: 16

    contentItem: RowLayout {
        spacing: 16
        Icon { glyph: link.glyph; size: 20; tint: Theme.kAccent }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: link.title
                font.pixelSize: 15
                color: Theme.kText
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: link.subtitle
                font.pixelSize: 12
                color: Theme.kMuted
                elide: Text.ElideRight
            }
        }
    }
    FocusOutline {}
}
